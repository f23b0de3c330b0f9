/*
 * The calls by name look up the service's identifier and pass it to the calls by identifier, which
 * drop an empty one, or any request while signed out, before reaching the service. The answer
 * comes to a callback that only logs, and only in debug mode, so a failed report is not tried
 * again here.
 */
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"

using engine::GameServices;

namespace {

// Read when the answer comes, without creating the play manager for the sake of a log line.
bool DebugMode() {
    // HasInstance must be asked first: it ends the chain before Instance is called.
    return Ombrel::HasInstance() && Ombrel::Instance() && Ombrel::Instance()->debugMode;
}

}  // namespace

std::string AchievementManager::GetAchievementId(AchievementName name) {
    return AchievementsIds::Get(name);
}

void AchievementManager::ReportAchievement(AchievementName name) {
    ReportAchievementById(GetAchievementId(name));
}

void AchievementManager::ReportAchievementById(const std::string& identifier) {
    if (identifier.empty()) {
        engine::Log::Warning("AchievementManager: Can't report achievement " + identifier +
                             ". Id is null or empty.");
        return;
    }
    if (!GameServices::IsSignedIn()) return;
    // The identifier is captured by value, as the answer may come after the caller's string is
    // gone.
    GameServices::ReportProgress(identifier, 100.0, [identifier](bool success) {
        if (!DebugMode()) return;
        engine::Log::Info((success ? "Achievement successfully reported to Google Play: "
                                   : "Failed to report achievement to Google Play: ") +
                          identifier);
    });
}

void AchievementManager::IncrementAchievement(AchievementName name, float step) {
    IncrementAchievementById(GetAchievementId(name), step);
}

void AchievementManager::IncrementAchievementById(const std::string& identifier, float step) {
    if (identifier.empty() || !GameServices::IsSignedIn()) return;
    // This must precede the conversion: clamp lets NaN through, and casting NaN to int is
    // undefined.
    if (std::isnan(step)) {
        engine::Log::Warning("AchievementManager: Can't increment achievement " + identifier +
                             " by NaN steps.");
        return;
    }
    // Nearest whole number, halves to even, whatever rounding mode the process was left in.
    const int mode = std::fegetround();
    // nearbyint obeys the current rounding mode, so the mode is set for this one call and then put
    // back.
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(static_cast<double>(step));
    std::fesetround(mode);
    // A step beyond int's range is held at the nearer end, 3e9 becoming 2147483647, because the
    // bare cast would be undefined.
    int steps = static_cast<int>(std::clamp<double>(rounded, INT_MIN, INT_MAX));
    GameServices::IncrementAchievement(identifier, steps, [identifier](bool success) {
        if (!DebugMode()) return;
        engine::Log::Info((success ? "Achievement increment successfully reported to Google Play: "
                                   : "Failed to report achievement increment to Google Play: ") +
                          identifier);
    });
}
