/*
 * Returns an empty map at once and fills that same map later, from the callback of the achievement
 * request, so a reader finds no entries until the services have answered with success.
 */
#include "tovek/GameServices/GameServicesAchievementsLoader.h"

#include "engine/services/GameServices.h"

namespace Tovek::GameServices {

std::shared_ptr<GameServicesAchievementsLoader::Progress>
GameServicesAchievementsLoader::GetServicesAchievementsProgress() {
    return GetGooglePlayGamesAchievementsProgress();
}

std::shared_ptr<GameServicesAchievementsLoader::Progress>
GameServicesAchievementsLoader::GetGooglePlayGamesAchievementsProgress() {
    auto progress = std::make_shared<Progress>();
    // The callback holds the map weakly: once the caller has dropped its pointer, a late answer
    // finds nothing to lock and is discarded.
    std::weak_ptr<Progress> target = progress;
    engine::GameServices::LoadAchievements(
        [target](engine::GameServicesStatus status, const std::vector<engine::AchievementState>& list) {
            auto p = target.lock();
            if (!p || status != engine::GameServicesStatus::Success) return;
            for (const engine::AchievementState& a : list)
                (*p)[a.id] = a.completed ? 100.0 : a.percentCompleted;
        });
    return progress;
}

}  // namespace Tovek::GameServices
