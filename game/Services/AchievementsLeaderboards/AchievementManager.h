#pragma once
#include <string>

#include "game/Services/AchievementsLeaderboards/AchievementName.h"

// Unlocks and steps the game services' achievements, by the game's name or by the service's identifier.
// Reports go out at once and only while a player is signed in: nothing is queued for later, except the
// two achievements that the sign-in sends again.
class AchievementManager {
public:
    // Empty for a value outside the enumeration.
    static std::string GetAchievementId(AchievementName name);

    static void ReportAchievement(AchievementName name);
    static void ReportAchievementById(const std::string& identifier);
    static void IncrementAchievement(AchievementName name, float step);
    // The step is rounded to a whole number, halves to even (0.5 sends nothing, 1.5 sends 2).
    static void IncrementAchievementById(const std::string& identifier, float step);
    // Progress cannot be reset from the game.
    static void ResetAchievements() {}
};
