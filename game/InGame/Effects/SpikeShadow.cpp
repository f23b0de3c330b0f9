/*
 * Points the shadow at the target within the x-y plane, on the base class's timer.
 */
#include "game/InGame/Effects/SpikeShadow.h"

#include "engine/core/Quaternion.h"
#include "game/InGame/GameManager.h"

void SpikeShadow::Reflect(engine::TypeBuilder<SpikeShadow>& t) {
    t.Base<PeriodicShadow>();
}

void SpikeShadow::Awake() {
    PeriodicShadow::Awake();
    GManager = GameManager::Instance();
}

void SpikeShadow::Turn() {
    const engine::SceneObject* to = target.Get();
    if (!to) return;
    engine::Vector3 own = transform().Position(), at = to->transform.Position();
    // With z dropped, the look direction can never run along the forward axis that serves as up
    // below, so the rotation stays well defined.
    engine::Vector3 look{at.x - own.x, at.y - own.y, 0.0f};
    if (look.SqrMagnitude() > 0.0f)
        transform().SetRotation(engine::Quaternion::LookRotation(look, engine::Vector3::forward()));
}
