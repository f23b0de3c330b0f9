#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animation;
class Animator;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;

// The crustacean that creeps along the chunk walls and hunts only the jellyfish. Two scanners (for
// predators and for preys) and the state ticks only set `aiState`; each physics step starts the
// routine of a state that has changed (seen against its `move` switch). It sees the jellyfish by a
// plain line of sight that reaches farther as the difficulty grows, bites by switching its mouth on for
// half a second, and evades predators along a fixed fan of probe rays.
class WallCrawler : public engine::Component {
public:
    enum class AIState : int32_t {
        idle = 0,
        wandering = 1,
        chasing = 2,
        attacking = 3,
        evading = 4,
        stuck = 5,
        leaving = 6,
        eaten = 7,
        dead = 8,
    };

    static constexpr int kNoPredatorsLayer = 28;
    static constexpr float kBiteTime = 0.5f;
    static constexpr float kCloseBiteDistSqr = 1.5f;
    // The probe angles of the evasion, in the order they are tried (degrees).
    static constexpr float kProbeAngles[6] = {-30.0f, 30.0f, -60.0f, 60.0f, -90.0f, 90.0f};

    engine::Ref<GameManager> gameManager;
    bool debugMode = false;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<engine::SceneObject> player;
    bool passive = false;
    float bodyHalf = 0.5f;
    float wanderCastDistance = 1.0f;
    float directionSmoothTime = 0.1f;
    float additionalSmoothFactor = 1.0f;
    engine::Vector2 targetDirection;
    engine::Vector2 smoothDirection;
    engine::Vector2 directionVelocity;
    float wanderDirectionTimeOut = 0.0f;
    float rotationSpeed = 5.0f;
    float walkSpeed = 0.0f;
    float wanderSpeed = 0.08f;
    float chaseSpeed = 0.08f;
    engine::Ref<engine::SceneObject> mouthCollider;
    float visionRange = 3.0f;
    float visionRangeSqr = 9.0f;
    float attackDistance = 0.0f;
    float minTimeBetweenAttacks = 0.0f;
    float maxTimeBetweenAttacks = 0.0f;
    float lastAttackTime = 0.0f;
    engine::LayerMask predators;
    engine::LayerMask preys;
    engine::LayerMask obstacleLayers;
    bool contactHurts = false;
    float contactDamage = 0.0f;
    bool knockBack = false;
    float knockBackForce = 0.0f;
    float lastDamageTime = 0.0f;
    AIState aiState = AIState::idle;
    bool move = false;
    engine::Vector3 curPlayerPos;
    float curDistSqr = 0.0f;
    float targetToFOV = 0.0f;
    bool TargetVisible = false;
    std::vector<engine::Vector3> Follownodes;
    float DistanceNodeChange = 1.5f;
    engine::Vector3 stuckDirection;
    engine::Ref<engine::SceneObject> detectedPredator;
    engine::Ref<engine::SceneObject> predatorMouth;
    engine::Vector3 predatorMouthOffset;
    engine::Vector2 curRigidbodyVelocity;
    float trueVelocity = 0.0f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> thisAnimation;
    bool usingAnimator = false;
    bool secondAttack = false;
    engine::Ref<engine::ParticleSystem> swimFlowEffect;

    // The squared sight range at a difficulty: up to twice `visionRangeSqr`.
    float SightRangeSqr(int difficulty) const;
    // The jellyfish is noticed: in sight ahead within the range, or on any side within half of it.
    bool NoticesPlayer() const;
    // The squared distance beyond which a chase is given up at a difficulty.
    static float GiveUpDistSqr(int difficulty);
    bool PickWanderDirection();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The world moved under the creature: its breadcrumbs move with it.
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<WallCrawler>& t);
    static const char* StateName(AIState state);

private:
    engine::Routine Idle();
    engine::Routine Wander();
    engine::Routine Chase();
    engine::Routine Attack();
    engine::Routine Evade();
    engine::Routine GiveUp();
    engine::Routine Leave();
    engine::Routine ScanForPredators();
    engine::Routine ScanForPreys();

    void Begin(const char* routineName);
    void Situation();
    void FindPath();
    void Steer(float dt);
    void DebugLog(const char* line) const;

    std::vector<engine::Collider2D*> scan_;
    bool swallowedStepped_ = false;
};
