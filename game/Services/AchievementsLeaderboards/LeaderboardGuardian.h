#pragma once
#include <cstdint>
#include <optional>

#include "game/Services/AchievementsLeaderboards/LeaderboardGuardianData.h"

class GameServicesManager;

// The score guard: a plausibility filter in front of the leaderboard. It keeps each player's history of
// scores and holds back a score that looks too good (the pending best) until later scores make it
// believable, then has it posted.
class LeaderboardGuardian {
public:
    explicit LeaderboardGuardian(GameServicesManager& owner) : _gameServicesManager(&owner) {}

    // Whether `score`, reached at `difficulty`, may be posted now; records it in the history.
    bool IsScoreReliable(int32_t score, int32_t difficulty);
    // After a successful unverified report: the pending best that was being posted is cleared.
    void ReleasePendingBest();

    const LeaderboardGuardianData& Data() const { return _cachedLeaderboardGuardianData; }

private:
    bool LoadAndVerifyAccount();
    bool IsValidByAverage(int32_t score);
    void UpdateHistoryOnly(int32_t score);
    void Store();

    LeaderboardGuardianData _cachedLeaderboardGuardianData;
    GameServicesManager* _gameServicesManager;
    int32_t _pendingBestToBeReleased = 0;
};
