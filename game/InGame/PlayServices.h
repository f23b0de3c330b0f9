#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the hub asks of the play manager and the achievements, behind one narrow door until both land:
// the play manager's debug switch, counting a finished game, and reporting an achievement by its
// service identifier. The identifiers are those of the survivor achievements.
class PlayServices {
public:
    static constexpr const char* noviceSurvivor = "noviceSurvivor";
    static constexpr const char* veteranSurvivor = "veteranSurvivor";
    static constexpr const char* eliteSurvivor = "eliteSurvivor";

    static bool DebugMode();
    static void AddGamePlayed();
    static void ReportAchievementById(std::string_view identifier);

    // What has been asked since the start of the process (or the last ClearRecord), for tests and the
    // debug overlays.
    static int GamesPlayed();
    static const std::vector<std::string>& ReportedAchievements();
    static void ClearRecord();
};
