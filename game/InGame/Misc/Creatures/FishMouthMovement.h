#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

// A jaw that opens and closes for ever: its local rotation swings by `movementAmplitude` degrees about
// X and back over `movementDuration` seconds.
class FishMouthMovement : public engine::Component {
public:
    float movementDuration = 1.0f;
    float movementAmplitude = 0.0f;
    engine::Transform* jawTransform = nullptr;
    engine::Quaternion jawInitialRotation;
    engine::Vector3 movementTargetEuler;
    engine::Tween jawTween;
    bool applicationQuitting = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { applicationQuitting = true; }
    static void Reflect(engine::TypeBuilder<FishMouthMovement>& t);
};
