/*
 * Keeps one swimming creature's tuning and running state in a single component, and declares the
 * steps that share them. Detection leaves its findings in member lists, which the closest-of
 * queries read back, while steering and animation run from engine callbacks beside the state
 * routine. Most steps take few or no arguments and return little, so they work together through
 * these members, and changing one field can affect several of them. The swim values end in the
 * renderer's material, where FishModel reads them to pose the model.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/InGame/AI/CreatureStates.h"
#include "game/InGame/AI/CreatureSteering.h"
#include "game/Services/Data/DeathType.h"

namespace engine {
// Forward declarations are enough here because these types appear only behind pointers, references
// and Ref. Tween, Material and LayerMask are held by value, so their full headers are included
// above.
class Animation;
class Animator;
class BoneDynamics;
class Collider2D;
class ParticleSystem;
class Renderer;
class Rigidbody2D;
class SceneObject;
class Transform;
}  // namespace engine
class GameManager;
class ScreenshotController;

// The general swimming creature, prey and predator alike: each species is a template in the pool
// "Wildlife" carrying one Fish with its own tuning. It lives in one state at a time, each a timed
// routine started by name; it senses preys and predators in its vision range, pursues along the
// player's breadcrumbs, flees, bites, eats and is eaten, and steers itself every physics step.
class Fish : public engine::Component {
public:
    // StateName turns these values into words, so a new state needs its word there as well. The
    // routines do not map one to one: no routine is named after eaten or dead, and GetHungry has
    // no state of its own.
    enum class AIState : int32_t {
        idle = 0,
        wandering = 1,
        stunned = 2,
        chasing = 3,
        attacking = 4,
        eating = 5,
        evading = 6,
        shielding = 7,
        stuck = 8,
        leaving = 9,
        eaten = 10,
        dead = 11,
    };
    enum class DefensiveBehavior : int32_t { Escape = 0, Shield = 1 };
    using CreatureAction = engine::CallbackList<>;

    // A layer number, not a mask: playerLayer below starts from it. To test it against a mask it
    // must first be shifted, 1 << 9 = 512.
    static constexpr int kPlayerLayer = 9;
    static constexpr int kNoPredatorsLayer = 28;
    static constexpr int kForegroundLayer = 23;

    engine::Ref<GameManager> GManager;
    engine::Ref<ScreenshotController> screenshotController;
    bool debugMode = false;
    bool persistent = false;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<engine::SceneObject> player;
    bool edible = false;
    CreatureAction OnEscape;
    float swimSpeed = 0.0f;
    float wanderSpeed = 0.08f;
    float chaseSpeed = 0.08f;
    float stabilisationForce = 0.5f;
    float directionSmoothTime = 0.1f;
    bool move = false;
    bool targetPreyIsPlayer = false;
    engine::Vector3 curPlayerPos;
    // Stored apart from AIState::stuck. Setting one does not change the other, so check which of
    // the two a piece of code reads.
    bool stuck = false;
    engine::Vector3 stuckDirection;
    engine::Vector2 targetDirection;
    float wanderDirectionTimeOut = 0.0f;
    engine::Vector2 curRigidbodyVelocity;
    engine::Vector2 smoothDirection;
    engine::Vector2 reversedSmoothDirection;
    engine::Vector3 smoothedEuler;
    float trueVelocity = 0.0f;
    // The smoothing velocities are members because they must survive from one step to the next; as
    // locals they would restart from zero each time.
    engine::Vector2 directionVelocity;
    engine::Vector2 reversedDirectionVelocity;
    engine::Vector3 eulerVelocity;
    float currentDirectionDamping = 0.0f;
    float chaseDirectionDamping = 0.0f;
    bool passive = false;
    float visionRange = 3.0f;
    // The square of visionRange, 3 * 3 = 9, so that a squared distance can be compared without a
    // square root: an offset of (2, 2) gives 8 and is in range. The two are separate fields, so a
    // change to one must be carried to the other.
    float visionRangeSqr = 9.0f;
    float funnelVision = 0.0f;
    engine::LayerMask predators;
    // The two choices share their names with the Escape and Shield routines; a creature whose
    // template sets nothing flees.
    DefensiveBehavior defensiveBehavior = DefensiveBehavior::Escape;
    engine::LayerMask preys;
    bool prioritizePlayer = false;
    float hungerRate = 0.0f;
    AIState aiState = AIState::idle;
    int playerLayer = kPlayerLayer;
    bool fat = false;
    bool hungry = false;
    float hunger = 0.0f;
    bool hasPredators = true;
    DeathType playerDeathType = DeathType::None;
    engine::Ref<engine::SceneObject> mouthPoint;
    float mouthSize = 0.5f;
    float attackDistance = 0.0f;
    float minTimeBetweenAttacks = 0.0f;
    float maxTimeBetweenAttacks = 0.0f;
    float playerDamage = 0.0f;
    float playerKnockBackForce = 0.0f;
    float eatTime = 1.0f;
    float lastAttackTime = 0.0f;
    engine::Ref<engine::SceneObject> eatablePrey;
    bool reversedEscape = false;
    bool contactHurts = false;
    float contactDamage = 0.0f;
    bool knockBack = false;
    float knockBackForce = 0.0f;
    float lastDamageTime = 0.0f;
    engine::Ref<engine::SceneObject> predatorMouth;
    engine::Vector3 predatorMouthOffset;
    engine::LayerMask obstacleLayers;
    engine::LayerMask blockerLayers;
    float collisionDetectionDistance = 1.5f;
    float DistanceNodeChange = 1.5f;
    float perseverance = 50.0f;
    // Points in world space, which is why OnWorldShift has to move them: left alone, they would
    // lead the chase to where the player's path used to be. They have no z, so only x and y of the
    // shift can apply.
    std::vector<engine::Vector2> Follownodes;
    int totalNearbyPredators = 0;
    int totalDetectedPredators = 0;
    int totalNearbyPreys = 0;
    int totalDetectedPreys = 0;
    // Held as Ref, unlike the raw pointers in scan_, because these findings are kept and read
    // again after the scan that made them.
    std::vector<engine::Ref<engine::SceneObject>> detectedPredators;
    std::vector<engine::Ref<engine::SceneObject>> detectedPreys;
    engine::Vector2 safeEscapeDirection;
    std::vector<engine::Vector2> safeDirections;
    engine::Ref<engine::SceneObject> targetedPrey;
    float circlecastRadius = 0.5f;
    // Already a mask with a single bit, 1 << 8, and fishBlockerLayer is 1 << 17. Do not shift them
    // again as one would playerLayer.
    int wallLayer = 256;
    int fishBlockerLayer = 131072;
    engine::Ref<engine::SceneObject> animationTransform;
    float minEulerX = 0.0f;
    float minEulerY = 0.0f;
    float maxEulerX = 0.0f;
    float maxEulerY = 0.0f;
    float eulerSmoothing = 0.2f;
    bool usingMinEuler = false;
    bool fixedAngle = false;
    // Independent of usingAnimator further down: both are plain flags that start false, and
    // nothing in their types keeps both from being set.
    bool useVertexAnimation = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> thisAnimation;
    engine::Ref<engine::Renderer> animationRenderer;
    bool useVerticalDamping = false;
    float verticalDampingSmoothTime = 0.3f;
    float idleAnimationSpeed = 0.5f;
    float wanderAnimationSpeed = 1.0f;
    float chaseAnimationSpeed = 1.0f;
    float vertexAnimationDirectionalBoostAngleTrigger = 70.0f;
    float vertexAnimationDirectionalBoostFactor = 1.9f;
    float vertexAnimationDirectionalBoostTime = 0.6f;
    std::vector<engine::Ref<engine::BoneDynamics>> tailPhysics;
    bool usingAnimator = false;
    bool secondAttack = false;
    engine::Tween eatenAnim;
    engine::Material _propertyBlock;
    float _wavePhase = 0.0f;
    // One full turn, 2 * pi. FishModel takes sines of the phase and of twice the phase, so taking
    // a whole period off leaves its pose unchanged, whereas any other length would make the tail
    // and fins jump.
    float _wavePeriod = 6.2831855f;
    float targetVertexAnimationDepth = 0.0f;
    float zVelocity = 0.0f;
    float smoothTime = 0.2f;
    float targetSpeed = 0.0f;
    float currentSpeed = 0.0f;
    float motorEulerSmoothing = 0.0f;
    engine::Tween attackSequence;
    // Scales the opening of the jaw in FishModel: 0 leaves it at rest, and 0.5 turns it by 16 of
    // the default 32 degrees.
    float attackState = 0.0f;
    float swimAnimSpeedBoost = 1.0f;
    // Degrees, the same 3 that FishModel falls back on when the material has no value. It gives a
    // body sway of up to 3 * 0.6 = 1.8 degrees.
    float zRotationAmplitude = 3.0f;
    bool foregroundLifeform = false;
    float swimAnimSpeedBoostVelocity = 0.0f;
    float targetSwimAnimSpeedBoost = 1.0f;
    float tailPitch = 0.0f;
    engine::Vector3 bendDampingVelocity;
    engine::Vector3 smoothedBendDirection;
    float maxAngle = 45.0f;
    engine::Ref<engine::ParticleSystem> swimFlowEffect;
    engine::Ref<engine::ParticleSystem> stunEffect;
    engine::Ref<engine::SceneObject> deathEffect;
    bool takeScreenshots = false;
    engine::Vector3 animatedEuler;
    float minEulerHorizontalClamp = 0.0f;
    float minEulerVerticalClamp = 0.0f;

    // The lifeform this creature is, as the spawner or the template records it (without the variant
    // digit): the name an eaten creature is discovered under.
    std::string lifeformName;

    // --- operations ---
    void ResetStates();
    bool DetectPredators();
    bool DetectPreys();
    // Being const, it cannot refresh detectedPredators, so its answer is only as recent as the
    // last detection. The caller gets a plain pointer and does not own the object.
    engine::SceneObject* GetClosestDetectedPredator() const;
    engine::SceneObject* GetClosestDetectedPrey() const;
    bool FatLineCast2D(engine::Vector3 from, engine::Vector3 to, int mask) const;
    // Takes neither origin nor length, so those come from the creature itself; FatLineCast2D is
    // given both ends by its caller.
    bool FatRaycast(engine::Vector2 direction, int mask) const;
    bool PickWanderDirection();
    void FindPath();
    void GetEatenByGiantMonster(engine::Transform& mouth);
    void RespondToPlayerInteraction();
    void Despawn();
    void Stun();
    // The eater is a pointer and may be null by its type, while GetEatenByGiantMonster takes a
    // reference and so needs an existing mouth.
    void GetEaten(engine::Transform* eater);
    void ApplyBite();
    // The lifeform name an eaten creature is discovered under.
    std::string LifeformName() const;

    // Starts a state's routine by name (the way every state hands over).
    void StartState(const char* routineName);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The world moved under the creature: its breadcrumbs move with it.
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<Fish>& t);
    // The words of the states, as the state file and the log write them.
    static const char* StateName(AIState state);

private:
    // --- states ---
    engine::Routine Idle();
    engine::Routine Wander();
    engine::Routine GetStunned();
    engine::Routine Chase();
    engine::Routine Attack();
    engine::Routine Eat();
    engine::Routine Escape();
    engine::Routine Shield();
    engine::Routine GiveUp();
    engine::Routine Leave();
    engine::Routine GetHungry();

    void Abandon();
    void RespondToPredator(bool guarded);
    void EnterState(AIState state, const char* word);
    // The attack's tweens are kept as members so that they can be stopped from outside the Attack
    // routine; one left running would go on changing its values after the creature had moved to
    // another state.
    void KillAttackTweens();
    void Steer(float dt);
    // The property names it writes must match those in FishModel.cpp exactly, since the two sides
    // meet only through the material.
    void UpdateSwimShader(float dt);
    void SetClipSpeed(const char* clip, float speed);
    void CrossFadeClip(const char* clip, float fade, float speed);
    void DebugLog(const char* line) const;
    void RegisterState();

    // Borrowed pointers that do not clear themselves when a collider is destroyed, so they are
    // good only for the scan that filled them.
    std::vector<engine::Collider2D*> scan_;
    engine::Tween attackSway_;
    engine::Tween attackBite_;
    // Member defaults such as this one are applied once, at construction. A creature reused from
    // the pool keeps the values of its last life until code resets them.
    bool firstActivation_ = true;
    bool swallowedStepped_ = false;
    Deeplume::AI::StateStarter states_;
    Deeplume::AI::TiltLimits tilt_;
};
