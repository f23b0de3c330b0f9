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
#include "game/InGame/AI/CreatureStates.h"

namespace engine {
class Animation;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;

// The deep-sea hunter that lies in wait for the jellyfish: asleep, a visible jellyfish coming close
// wakes it into a slow approach, then it chases faster as the difficulty grows and kills with a
// single bite. It flees its own predators, wanders, gives up at blockers and can be swallowed by the
// giant jaws. A `persistent` one is placed in a chunk scene: it keeps its start pose, is not counted
// among the active fauna and is switched off rather than returned to the pool.
class AnglerFish : public engine::Component {
public:
    enum class AIState : int32_t {
        sleeping = 0,
        lethargic = 1,
        idle = 2,
        wandering = 3,
        chasing = 4,
        attacking = 5,
        escaping = 6,
        stuck = 7,
        eaten = 8,
        dead = 9,
    };

    // Squared distance from the mouth within which a visible jellyfish wakes a sleeper, and beyond
    // which a lethargic one gives chase at once.
    static constexpr float kWakeDistanceSqr = 40.0f;

    engine::Ref<GameManager> GManager;
    bool debugMode = false;
    bool persistent = false;
    bool startAsleep = false;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> animationTransform;
    float swimSpeed = 0.0f;
    float wanderSpeed = 0.08f;
    float chaseSpeed = 0.08f;
    engine::Vector3 localStartPosition;
    engine::Quaternion startAnimLocalRot = engine::Quaternion::identity();
    engine::Vector2 startDirection;
    float smoothedSwimSpeed = 0.0f;
    float smoothedSwimSpeedVel = 0.0f;
    bool move = false;
    engine::Vector2 targetDirection;
    float wanderDirectionTimeOut = 0.0f;
    engine::Vector2 curRigidbodyVelocity;
    engine::Vector2 smoothDirection;
    engine::Vector3 smoothedEuler;
    float trueVelocity = 0.0f;
    engine::Vector2 directionVelocity;
    engine::Vector3 eulerVelocity;
    float currentDirectionDamping = 1.0f;
    float visionRange = 3.0f;
    engine::LayerMask predators;
    AIState aiState = AIState::idle;
    engine::Vector2 curPlayerPos;
    float playerDistSqr = 0.0f;
    float targetToFOV = 0.0f;
    engine::Vector3 stuckDirection;
    int totalNearbyPredators = 0;
    int totalDetectedPredators = 0;
    std::vector<engine::Ref<engine::SceneObject>> detectedPredators;
    engine::Vector2 safeEscapeDirection;
    std::vector<engine::Vector2> safeDirections;
    int playerLayer = 512;
    int wallLayer = 256;
    engine::Ref<engine::SceneObject> predatorMouth;
    engine::Vector3 predatorMouthOffset;
    float screenshotCooldown = 0.0f;
    engine::Ref<engine::SceneObject> mouthPoint;
    float mouthSize = 0.5f;
    float attackDistance = 0.0f;
    float minTimeBetweenAttacks = 0.0f;
    float maxTimeBetweenAttacks = 0.0f;
    float playerDamage = 1000.0f;
    float lastAttackTime = 0.0f;
    engine::LayerMask obstacleLayers;
    float collisionDetectionDistance = 0.0f;
    float DistanceNodeChange = 1.5f;
    bool playerVisible = false;
    std::vector<engine::Vector2> Follownodes;
    float castRadius = 0.5f;
    int fishBlockerLayer = 131072;
    engine::Ref<engine::Animation> thisAnimation;
    float maxEulerX = 0.0f;
    float maxEulerY = 0.0f;
    bool secondAttack = false;
    engine::Ref<engine::ParticleSystem> swimFlowEffect;

    // --- operations ---
    bool DetectPlayer();
    bool DetectPredators();
    engine::SceneObject* GetClosestDetectedPredator() const;
    bool FatLineCast2D(engine::Vector3 from, engine::Vector3 to, int mask) const;
    bool FatRaycast(engine::Vector2 direction, int mask) const;
    bool PickWanderDirection();
    void FindPath();
    void ResetStates();
    void RespondToPlayerInteraction();
    void GetEaten(engine::Transform& mouth);
    void StartState(const char* routineName);
    // The smoothing time of the swim speed: quicker to reach full speed as the difficulty grows.
    static float SwimSpeedSmoothTime(int difficulty);
    // The chase speed at a difficulty: up to a quarter faster.
    float ChaseSpeedAt(int difficulty) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The world moved under the creature: its breadcrumbs move with it.
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<AnglerFish>& t);
    static const char* StateName(AIState state);

private:
    engine::Routine Sleep();
    engine::Routine Lethargic();
    engine::Routine Idle();
    engine::Routine Wander();
    engine::Routine Chase();
    engine::Routine Attack();
    engine::Routine Escape();
    engine::Routine GiveUp();

    void EnterState(AIState state, const char* word);
    void StartUnless(AIState state, const char* routineName);
    bool Playing() const;
    float MouthDistSqr() const;
    void CrossFade(const char* clip, float fade);
    void DebugLog(const char* line) const;
    void Steer(float dt);

    std::vector<engine::Collider2D*> scan_;
    Deeplume::AI::StateStarter states_;
    bool swallowedStepped_ = false;
    int wakeCounter_ = 0;
};
