#pragma once
#include <map>
#include <memory>
#include <string>

namespace Tovek::GameServices {

// The signed-in player's progress on every achievement, in percent by identifier.
class GameServicesAchievementsLoader {
public:
    using Progress = std::map<std::string, double>;
    // Returned at once, empty; filled when the services answer (100 for a completed achievement).
    static std::shared_ptr<Progress> GetServicesAchievementsProgress();
    static std::shared_ptr<Progress> GetGooglePlayGamesAchievementsProgress();
};

}  // namespace Tovek::GameServices
