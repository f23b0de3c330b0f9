#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;

// A small autonomous submarine: dormant until the jellyfish comes near, then idling, wandering and
// following it (hovering once close), its light zone lit while it sees the jellyfish. It does no harm.
class MiniSub : public engine::Component {
public:
    enum class AIState : int32_t { idle = 0, wandering = 1, chasing = 2, eaten = 3 };
    static constexpr float kInRangeDistSqr = 40.0f;
    static constexpr float kHoverDistSqr = 4.0f;
    static constexpr float kFollowAtOnceDistSqr = 3.0f;

    bool debugMode = false;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> lightZone;
    float swimSpeed = 0.0f;
    float wanderSpeed = 0.3f;
    float chaseSpeed = 0.5f;
    engine::Ref<engine::SceneObject> subLookTransform;
    engine::Ref<engine::SceneObject> subAnimTransform;
    engine::Ref<engine::SceneObject> motors;
    engine::Ref<engine::SceneObject> leftPropeller;
    engine::Ref<engine::SceneObject> rightPropeller;
    float propellerSpeed = 200.0f;
    engine::Ref<engine::ParticleSystem> propulsionBubbles;
    float activationRange = 0.0f;
    float activationRangeSqr = 0.0f;
    bool activated = false;
    engine::LayerMask obstacleLayers;
    engine::Vector3 raycastPosOffset{0.0f, 0.5f, 0.0f};
    engine::Vector3 curPlayerPos;
    float curDistSqr = 0.0f;
    bool playerInRange = false;
    float targetToFOV = 0.0f;
    bool TargetVisible = false;
    bool move = false;
    float wanderDirectionTimeOut = 0.0f;
    engine::Vector3 targetDirection;
    engine::Vector3 targetPosition;
    engine::Vector2 smoothDirection;
    engine::Vector2 directionVelocity;
    float directionSmoothTime = 2.0f;
    float additionalSmoothFactor = 1.0f;
    engine::Vector3 smoothedEuler;
    engine::Vector3 eulerVelocity;
    engine::Vector3 smoothMotorEuler;
    engine::Vector3 motorEulerVelocity;
    float trueVelocity = 0.0f;
    engine::Vector2 curRigidbodyVelocity;
    float DistanceNodeChange = 1.5f;
    std::vector<engine::Vector3> Follownodes;
    AIState aiState = AIState::idle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void TogglePropellers(bool on);
    // From wandering, whether the sub sets off after the jellyfish at this tick.
    bool FollowsFromWander(float randomValue) const;
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<MiniSub>& t);
    static const char* StateName(AIState state);

protected:
    // The hull's start angle, its endless rocking, the light zone off and the bubbles stopped.
    void ResetLook();
    // The body's speed, the target by state and the motors' tilt toward it.
    void Propel(float dt);
    void SpinPropellers(float dt);
    // The hull's turn that faces `point`.
    engine::Quaternion FaceToward(engine::Vector3 point) const;

    engine::Tween rocking_;
    // The hull's turn, kept apart from its tilt so that the two compose rather than overwrite each other.
    engine::Quaternion look_;

private:
    engine::Routine ActivateWhenPlayerClose();
    engine::Routine Idle();
    engine::Routine Wander();
    engine::Routine Chase();
    engine::Quaternion FacePlayer() const;
    void Situation();
    void Pursue();
    bool PickWanderDirection();
    void Log(const char* line) const;
};
