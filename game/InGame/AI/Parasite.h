/*
 * Declares a physics-driven creature whose behaviour is split between an `AIState` value and
 * coroutines that can pause between steps. Unity-style callbacks such as `FixedUpdate`, the
 * collision and trigger handlers and `OnWorldShift` are its entry points from the engine, while
 * methods such as `Detach` and `GetEaten` are open to other objects. State, tuning and links to
 * the target are public fields shared by these paths, so a change made by one is seen by the
 * others.
 */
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
#include "engine/tween/Tween.h"
#include "game/InGame/AI/CreatureStates.h"
#include "game/InGame/AI/CreatureSteering.h"

namespace engine {
class Animation;
class Animator;
class BoneDynamics;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;
class Jelly;

// The small spiky creature that hunts only the jellyfish and clings to its hood: it wanders, flees its
// own predators, chases the jellyfish in sight, and latches on when it touches it head-on. Carried, it
// drains the jellyfish's light until a light crystal, the anti-parasite ability or the restart knocks
// it off (`Detach`); knocked off, it tumbles dizzy for 4 to 6 s and then swims again. It never bites.
class Parasite : public engine::Component {
public:
    // Five coroutines are declared below for these nine states, so a state need not have a
    // coroutine of its own.
    enum class AIState : int32_t {
        idle = 0,
        wandering = 1,
        chasing = 2,
        parasiting = 3,
        dizzy = 4,
        evading = 5,
        leaving = 6,
        eaten = 7,
        dead = 8,
    };
    enum class ScaleSpeedMethod : int32_t { smallerFaster = 0, biggerFaster = 1 };

    static constexpr int kNoPredatorsLayer = 28;
    // Within this angle of its swim direction (cos 60 degrees) the parasite meets the jellyfish head-on.
    static constexpr float kLatchFacing = 0.5f;
    static constexpr float kDetachPush = 5.0f;
    static constexpr float kDizzyGravity = 0.2f;

    engine::Ref<GameManager> gameManager;
    bool debugMode = false;
    bool persistent = false;
    // A plain pointer, unlike the `Ref` links around it, and null until it is assigned, so code
    // that can run earlier must not dereference it.
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<engine::Collider2D> thisCollider2D;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::SceneObject> playerHood;
    float wanderSpeed = 0.08f;
    float chaseSpeed = 0.08f;
    // The instance speeds are separate from `wanderSpeed` and `chaseSpeed`, so one creature can
    // vary without overwriting its tuned values.
    float instanceWanderSpeed = 0.08f;
    float instanceChaseSpeed = 0.08f;
    float swimSpeed = 0.0f;
    bool scaleSpeed = false;
    float scaleSpeedPower = 1.0f;
    float scaleSpeedFactor = 1.0f;
    ScaleSpeedMethod scaleSpeedMethod = ScaleSpeedMethod::smallerFaster;
    float speedRandomness = 0.0f;
    float thisParasiteSpeedRandomness = 0.0f;
    float directionSmoothTime = 0.1f;
    bool move = false;
    engine::Vector2 targetDirection;
    float wanderDirectionTimeOut = 0.0f;
    engine::Vector2 curRigidbodyVelocity;
    engine::Vector2 smoothDirection;
    engine::Vector2 reversedSmoothDirection;
    engine::Vector3 smoothedEuler;
    float trueVelocity = 0.0f;
    engine::Vector2 directionVelocity;
    engine::Vector2 reversedDirectionVelocity;
    engine::Vector3 eulerVelocity;
    float currentDirectionDamping = 0.0f;
    float chaseDirectionDamping = 0.0f;
    float visionRange = 3.0f;
    // Square of `visionRange`, 3 x 3 = 9 at the defaults, for comparing with squared distances
    // without a root. The two fields are independent, so a new range needs its square updated too.
    float visionRangeSqr = 9.0f;
    engine::LayerMask predators;
    AIState aiState = AIState::idle;
    bool hasPredators = true;
    bool playerDetected = false;
    engine::Vector3 attachPoint;
    bool reversedEscape = false;
    bool contactHurts = false;
    float lastDamageTime = 0.0f;
    engine::Ref<engine::SceneObject> predatorMouth;
    engine::Vector3 predatorMouthOffset;
    engine::LayerMask obstacleLayers;
    engine::LayerMask blockerLayers;
    float collisionDetectionDistance = 1.5f;
    float DistanceNodeChange = 1.5f;
    // World positions, so they go stale when the world moves unless shifted by the same offset.
    // They are 2D, so the offset's z has no place in them.
    std::vector<engine::Vector2> Follownodes;
    int totalNearbyPredators = 0;
    int totalDetectedPredators = 0;
    std::vector<engine::Ref<engine::SceneObject>> detectedPredators;
    engine::Vector2 safeEscapeDirection;
    std::vector<engine::Vector2> safeDirections;
    float circlecastRadius = 0.5f;
    // A bit mask, not a layer index: 256 is 1 << 8, and `fishBlockerLayer` is 1 << 17. Combined
    // with bitwise or they give 131328, which fits the int mask of the cast helpers.
    int wallLayer = 256;
    int fishBlockerLayer = 131072;
    engine::Ref<engine::SceneObject> animationTransform;
    float minEulerX = 0.0f;
    float minEulerY = 0.0f;
    float maxEulerX = 0.0f;
    float maxEulerY = 0.0f;
    float eulerSmoothing = 0.2f;
    bool usingMinEuler = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> thisAnimation;
    float idleAnimationSpeed = 0.5f;
    float wanderAnimationSpeed = 1.0f;
    float instanceWanderAnimationSpeed = 1.0f;
    float chaseAnimationSpeed = 1.0f;
    float instanceChaseAnimationSpeed = 1.0f;
    std::vector<engine::Ref<engine::BoneDynamics>> tailPhysics;
    bool usingAnimator = false;
    engine::Tween eatenAnim;
    engine::Ref<engine::ParticleSystem> swimFlowEffect;
    engine::Ref<engine::ParticleSystem> parasitingEffect;
    std::string dizzyEffect;
    engine::Ref<engine::ParticleSystem> stunEffect;
    engine::Vector3 animatedEuler;

    // --- operations ---
    // Knocks a latched parasite off: dizzy, pushed away and recovering, or (a game reset) only dizzy.
    void Detach(bool isGameReset);
    bool DetectPlayer();
    bool DetectPredators();
    // Being const, it cannot refresh `detectedPredators`, so the detection must already have run.
    // The result is a plain pointer and passes no ownership.
    engine::SceneObject* GetClosestDetectedPredator() const;
    bool FatLineCast2D(engine::Vector3 from, engine::Vector3 to, int mask) const;
    bool FatRaycast(engine::Vector2 direction, int mask) const;
    bool PickWanderDirection();
    void FindPath();
    // Takes a reference, so the caller must have a mouth to pass, whereas `GetEaten` takes a
    // pointer.
    void GetEatenByGiantMonster(engine::Transform& mouth);
    void GetEaten(engine::Transform* eater);
    void ResetStates();
    void SetSpeeds();
    void Despawn();
    // The coroutine is chosen by its name as text, so the compiler will not catch a mismatch after
    // a rename.
    void StartState(const char* routineName);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The world moved under the creature: its breadcrumbs move with it.
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<Parasite>& t);
    static const char* StateName(AIState state);

private:
    // Fields can change while a coroutine is suspended, so anything read before a wait must be
    // read again after it.
    engine::Routine Idle();
    engine::Routine Wander();
    engine::Routine Chase();
    engine::Routine Escape();
    engine::Routine RegainConsciousness();

    void EnterState(AIState state, const char* word);
    void Abandon();
    void Latch(const engine::Collision2D& collision);
    void HoldOn(float dt);
    void Steer(float dt);
    void PlaySwim(float fade, float speed);
    void DebugLog(const char* line) const;

    // Raw pointers that own nothing and do not notice when a collider is destroyed, so entries
    // must not be kept for later use. `detectedPredators` holds `Ref` links instead.
    std::vector<engine::Collider2D*> scan_;
    Deeplume::AI::StateStarter states_;
    Deeplume::AI::TiltLimits tilt_;
    // The initializer runs when the component is constructed, not at each activation, so a reused
    // creature keeps the last value written here.
    bool firstActivation_ = true;
    bool swallowedStepped_ = false;
};
