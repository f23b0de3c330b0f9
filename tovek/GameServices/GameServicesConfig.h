#pragma once
#include <string>

namespace Tovek::GameServices {

enum class AndroidGameServicesProvider : int { None = 0, GooglePlayGames = 75, HuaweiAppGallery = 87 };

// Which game services the Android build talks to, and the leaderboard of each platform.
class GameServicesConfig {
public:
    AndroidGameServicesProvider androidGameServicesPlatform = AndroidGameServicesProvider::GooglePlayGames;
    std::string gameCenterLeaderboardId = "deeplume.leaderboard.highscore";
    std::string googlePlayLeaderboardId = "deeplume.leaderboard.highscore";

    // The saved-games services' leaderboard; empty for any other provider.
    std::string LeaderboardId() const {
        return androidGameServicesPlatform == AndroidGameServicesProvider::GooglePlayGames
                   ? googlePlayLeaderboardId
                   : std::string();
    }
};

}  // namespace Tovek::GameServices
