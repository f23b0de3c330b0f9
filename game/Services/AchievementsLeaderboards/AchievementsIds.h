#pragma once
#include <string>
#include <string_view>

#include "game/Services/AchievementsLeaderboards/AchievementName.h"

// The game-services identifiers of the achievements, one per AchievementName member, and of the one
// leaderboard. They belong to the services account, so they live in content (kResource: "achievements"
// entries with "name" and "id", "leaderboards" entries with "name" and "id"), read on first use. A
// missing or unreadable entry gives an empty identifier, which the reports refuse with a log line.
class AchievementsIds {
public:
    static constexpr const char* kResource = "services/game_services.json";
    static constexpr const char* kLeaderboardName = "highscore";

    static const std::string& letterCleaner() { return Get(AchievementName::letterCleaner); }
    static const std::string& autodidact() { return Get(AchievementName::autodidact); }
    static const std::string& newborn() { return Get(AchievementName::newborn); }
    static const std::string& botanist() { return Get(AchievementName::botanist); }
    static const std::string& strongWill() { return Get(AchievementName::strongWill); }
    static const std::string& fullOfStars() { return Get(AchievementName::fullOfStars); }
    static const std::string& foodChain() { return Get(AchievementName::foodChain); }
    static const std::string& treasureHunter() { return Get(AchievementName::treasureHunter); }
    static const std::string& noviceSurvivor() { return Get(AchievementName::noviceSurvivor); }
    static const std::string& veteranSurvivor() { return Get(AchievementName::veteranSurvivor); }
    static const std::string& eliteSurvivor() { return Get(AchievementName::eliteSurvivor); }

    // The identifier of `name`; empty for a value outside the enumeration.
    static const std::string& Get(AchievementName name);
    // The identifier of the leaderboard that every end-of-run score goes to.
    static const std::string& Leaderboard();

    // Reads the identifiers again (from another file for tests); false, logged, when the file is missing
    // or lacks an identifier.
    static bool Load(std::string_view resource = kResource);
};
