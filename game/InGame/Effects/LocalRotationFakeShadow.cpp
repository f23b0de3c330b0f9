/*
 * Moves the target into the parent's space and turns the shadow there about the local up axis, so
 * a leaning parent carries the shadow's plane with it. Without a parent it logs an error and never
 * turns.
 */
#include "game/InGame/Effects/LocalRotationFakeShadow.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/InGame/GameManager.h"

void LocalRotationFakeShadow::Reflect(engine::TypeBuilder<LocalRotationFakeShadow>& t) {
    t.Base<PeriodicShadow>();
}

void LocalRotationFakeShadow::Awake() {
    PeriodicShadow::Awake();
    thisTransform = &transform();
    gameManager = GameManager::Instance();
    parentTransform = thisTransform->Parent();
    if (!parentTransform) engine::Log::Error("Shadow should be a child of a parent transform.");
}

void LocalRotationFakeShadow::Turn() {
    const engine::SceneObject* to = target.Get();
    if (!to || !parentTransform) return;
    engine::Vector3 p = parentTransform->InverseTransformPoint(to->transform.Position());
    engine::Vector3 l = thisTransform->LocalPosition();
    float dx = p.x - l.x, dz = p.z - l.z;
    if (dx * dx + dz * dz <= kMinOffsetSqr) return;
    // With x before z the angle counts from the local forward axis: an offset of (0, 1) gives 0
    // degrees, (1, 0) gives 90.
    thisTransform->SetLocalRotation(
        engine::Quaternion::AngleAxis(std::atan2(dx, dz) * engine::Mathf::Rad2Deg, engine::Vector3::up()));
}
