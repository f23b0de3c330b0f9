/*
 * Turns the shadow in the horizontal plane on the base class's timer, by looking along the offset
 * to the target with its height removed.
 */
#include "game/InGame/Effects/FakeGroundShadow.h"

#include "engine/core/Quaternion.h"
#include "game/InGame/GameManager.h"

void FakeGroundShadow::Reflect(engine::TypeBuilder<FakeGroundShadow>& t) {
    t.Base<PeriodicShadow>();
}

void FakeGroundShadow::Awake() {
    PeriodicShadow::Awake();
    thisTransform = &transform();
    gameManager = GameManager::Instance();
}

void FakeGroundShadow::Turn() {
    const engine::SceneObject* to = target.Get();
    if (!to) return;
    engine::Vector3 own = thisTransform->Position(), at = to->transform.Position();
    engine::Vector3 look{at.x - own.x, 0.0f, at.z - own.z};
    // A zero offset has no direction, so the last rotation stays.
    if (look.SqrMagnitude() > 0.0f) thisTransform->SetRotation(engine::Quaternion::LookRotation(look));
}
