/*
 * Polls the player's squared distance at intervals and switches the target object. One routine
 * waits for the player to come near, shows the target and, if hiding is enabled, starts the other,
 * which waits for the player to leave and hands back.
 */
#include "game/LevelDesign/DistanceActivation.h"

#include <limits>

#include "game/InGame/GameManager.h"
#include "game/Services/Tools/UTools.h"

void DistanceActivation::Reflect(engine::TypeBuilder<DistanceActivation>& t) {
    t.Field("targetObject", &DistanceActivation::targetObject);
    t.Field("distance", &DistanceActivation::distance);
    t.Field("activationCheckInterval", &DistanceActivation::activationCheckInterval);
    t.Field("deactivationCheckInterval", &DistanceActivation::deactivationCheckInterval);
    t.Field("distanceDeactivation", &DistanceActivation::distanceDeactivation);
}

void DistanceActivation::Awake() {
    if (GameManager* hub = GameManager::Instance()) player_ = hub->Player;
    // Both limits are squared once here, so later changes to `distance` have no effect. A distance
    // of 20 gives 400 to show and 512 to hide, about 22.6 units.
    distanceSqr = distance * distance;
    deactivationDistanceSqr = kDeactivationFactor * distanceSqr;
}

void DistanceActivation::OnEnable() {
    Show(false);
    StartRoutine(ActivationCheck());
}

float DistanceActivation::SqrDistanceToPlayer() const {
    const engine::SceneObject* player = player_.Get();
    // Infinity fails the showing test and passes the hiding one, so a missing player leaves the
    // target hidden.
    if (!player) return std::numeric_limits<float>::infinity();
    return UTools::GetSqrDistXY(transform().Position(), player->transform.Position());
}

void DistanceActivation::Show(bool shown) {
    if (engine::SceneObject* target = targetObject.Get()) target->SetActive(shown);
}

engine::Routine DistanceActivation::ActivationCheck() {
    for (;;) {
        // The wait comes first, so even a player already near sees the target only after one
        // interval.
        co_await engine::Seconds{activationCheckInterval};
        if (SqrDistanceToPlayer() < distanceSqr) break;
    }
    Show(true);
    if (distanceDeactivation) StartRoutine(DeactivationCheck());
}

engine::Routine DistanceActivation::DeactivationCheck() {
    for (;;) {
        co_await engine::Seconds{deactivationCheckInterval};
        if (SqrDistanceToPlayer() > deactivationDistanceSqr) break;
    }
    Show(false);
    StartRoutine(ActivationCheck());
}
