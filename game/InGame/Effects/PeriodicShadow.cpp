/*
 * Finds the player in Awake, then runs a routine from each enabling that calls the subclass's Turn
 * and waits. Subclasses that override Awake must call this one, or they have no target.
 */
#include "game/InGame/Effects/PeriodicShadow.h"

#include "game/InGame/GameManager.h"

void PeriodicShadow::Reflect(engine::TypeBuilder<PeriodicShadow>& t) {
    t.Field("updateFreq", &PeriodicShadow::updateFreq);
}

void PeriodicShadow::Awake() {
    if (GameManager* hub = GameManager::Instance()) target = hub->Player;
    if (updateFreq <= 0.0f) updateFreq = kDefaultUpdateFreq;
}

void PeriodicShadow::OnEnable() {
    StartRoutine(UpdateShadow(), "UpdateShadow");
}

engine::Routine PeriodicShadow::UpdateShadow() {
    for (;;) {
        Turn();
        co_await engine::Seconds{updateFreq};
    }
}
