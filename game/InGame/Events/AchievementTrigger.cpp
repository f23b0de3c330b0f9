/*
 * Reports one achievement from two independent sources: a touch of the trigger, and a routine that
 * polls a list of objects until all are inactive. Both end in ReportAchievement, which either
 * steps the achievement or reports it whole. Each source has its own flag, so one having reported
 * does not silence the other.
 */
#include "game/InGame/Events/AchievementTrigger.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"

void AchievementTrigger::Reflect(engine::TypeBuilder<AchievementTrigger>& t) {
    t.Field("achievement", &AchievementTrigger::achievement)
        .Field("incremental", &AchievementTrigger::incremental)
        .Field("increment", &AchievementTrigger::increment)
        .Field("ObjectsToDisable", &AchievementTrigger::ObjectsToDisable)
        .Routine("WatchDisabledObjects", &AchievementTrigger::WatchDisabledObjects);
}

void AchievementTrigger::Awake() {
    Ombrel_Instance = Ombrel::Instance();
    totalObjToDisable = static_cast<int>(ObjectsToDisable.size());
    checkDisabledObjects = totalObjToDisable > 0;
}

void AchievementTrigger::OnEnable() {
    if (checkDisabledObjects) StartRoutine("WatchDisabledObjects");
}

// Empty references count as disabled, so an object that has been destroyed does not hold the
// achievement back.
bool AchievementTrigger::AllDisabled() const {
    for (const auto& o : ObjectsToDisable)
        if (o && o->activeInHierarchy()) return false;
    return true;
}

engine::Routine AchievementTrigger::WatchDisabledObjects() {
    while (checkDisabledObjects) {
        co_await engine::Seconds(kWatchInterval);
        if (AllDisabled()) {
            // Cleared before reporting, which ends the loop and keeps a later enabling from
            // starting the watch again.
            checkDisabledObjects = false;
            ReportAchievement();
        }
    }
}

void AchievementTrigger::OnTriggerEnter2D(engine::Collider2D&) {
    if (triggered) return;
    triggered = true;
    ReportAchievement();
}

void AchievementTrigger::ReportAchievement() {
    // A stepped achievement returns here and so never sets the saved flag below.
    if (incremental) {
        AchievementManager::IncrementAchievement(achievement, increment);
        return;
    }
    AchievementManager::ReportAchievement(achievement);
    // Kept so that the next sign-in reports it again should this report not get through.
    if (achievement == AchievementName::letterCleaner)
        engine::PlayerPrefs::SetBool(SaveKey::AchievementLetterCleaner, true);
}
