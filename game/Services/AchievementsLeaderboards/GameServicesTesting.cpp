/*
 * The two tests call AchievementManager with fixed achievements, so they go through the same
 * checks as other reports and send nothing while the player is signed out.
 */
#include "game/Services/AchievementsLeaderboards/GameServicesTesting.h"

#include "game/Services/AchievementsLeaderboards/AchievementManager.h"

void GameServicesTesting::Reflect(engine::TypeBuilder<GameServicesTesting>&) {}

void GameServicesTesting::ResetAchievements() {
    AchievementManager::ResetAchievements();
}

void GameServicesTesting::TestIncrementAchievement() {
    AchievementManager::IncrementAchievement(AchievementName::treasureHunter, 10);
}

void GameServicesTesting::TestCompleteAchievement() {
    AchievementManager::ReportAchievement(AchievementName::foodChain);
}
