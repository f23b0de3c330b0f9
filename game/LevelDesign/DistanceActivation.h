#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// Shows its target object while the player is near and, when told, hides it again once the player is
// clearly gone: the hiding distance is about 1.13 times the showing one, so the edge does not flicker.
class DistanceActivation : public engine::Component {
public:
    static constexpr float kDeactivationFactor = 1.28f;  // on the squared distance

    engine::Ref<engine::SceneObject> targetObject;
    float distance = 20.0f;
    float activationCheckInterval = 1.0f;
    float deactivationCheckInterval = 2.0f;
    bool distanceDeactivation = false;
    float distanceSqr = 0.0f;
    float deactivationDistanceSqr = 0.0f;

    static void Reflect(engine::TypeBuilder<DistanceActivation>& t);
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ActivationCheck();
    engine::Routine DeactivationCheck();
    float SqrDistanceToPlayer() const;
    void Show(bool shown);

    engine::Ref<engine::SceneObject> player_;
};
