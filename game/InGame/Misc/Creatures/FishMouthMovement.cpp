/*
 * Swings a transform's local rotation between its resting pose and a target turned about X, for as
 * long as the component is enabled. Awake stores both ends, so it must run before OnEnable, which
 * restarts the endless tween from rest.
 */
#include "game/InGame/Misc/Creatures/FishMouthMovement.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {
// std::fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330, while 370 becomes
// 10.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
}  // namespace

void FishMouthMovement::Reflect(engine::TypeBuilder<FishMouthMovement>& t) {
    t.Field("movementDuration", &FishMouthMovement::movementDuration);
    t.Field("movementAmplitude", &FishMouthMovement::movementAmplitude);
}

void FishMouthMovement::Awake() {
    jawTransform = &transform();
    jawInitialRotation = jawTransform->LocalRotation();
    engine::Vector3 e = jawInitialRotation.EulerAngles();
    movementTargetEuler = {Wrap360(e.x) + movementAmplitude, Wrap360(e.y), Wrap360(e.z)};
}

void FishMouthMovement::OnEnable() {
    jawTween.Kill();
    jawTransform->SetLocalRotation(jawInitialRotation);
    jawTween = engine::Tween::LocalRotate(*jawTransform, movementTargetEuler, movementDuration)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetEase(engine::Ease::InOutQuad);
}

void FishMouthMovement::OnDisable() {
    if (!applicationQuitting) jawTween.Kill();
}
