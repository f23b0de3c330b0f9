/*
 * Drives a swimming creature as a state machine of named coroutines. Each state routine sets
 * aiState, the swim speed and the turning damping; most then loop, sensing at a fixed tick until
 * they hand over to another state or find aiState changed. The senses fill shared scan buffers and
 * choose the target, while states and path finding write targetDirection. FixedUpdate turns that
 * direction into push and tilt, and Update feeds the swim shader. Awake must cache the hub and
 * components before OnEnable, which resets the creature for each new life in the pool.
 */
#include "game/InGame/AI/Fish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneDynamics.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/CreatureSenses.h"
#include "game/InGame/AI/CreatureTally.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::AI::CreatureEncounters;
using Deeplume::AI::CreatureHubLinks;
using Deeplume::AI::CreaturePursuit;
using Deeplume::AI::CreatureSenses;
using Deeplume::AI::CreatureSteering;
using Deeplume::AI::StuckCounter;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kIdleTick = 1.0f;
constexpr float kWanderTick = 1.0f;
constexpr float kChaseTick = 0.3f;
constexpr float kAttackTime = 0.5f;
constexpr float kEscapeTick = 0.5f;
constexpr float kShieldTick = 0.5f;
constexpr float kGiveUpTick = 1.0f;
constexpr int kGiveUpTicks = 6;
constexpr float kLeaveTime = 2.0f;
constexpr float kHungerTick = 5.0f;
constexpr int kWanderStuckTicks = 20;
// Counted in ticks of the state that uses it: more than 200 slow ticks is about 60 s in a chase
// (0.3 s each) and about 100 s in an escape (0.5 s each).
constexpr int kChaseStuckTicks = 200;
constexpr float kSwimFlowSpeed = 1.5f;
constexpr float kBiteEffectLifetime = 4.0f;
constexpr float kEatEffectLifetime = 5.0f;

SceneObject* TargetOf(engine::Collider2D* c) {
    return CreatureSenses::TargetOf(c);
}

struct ShaderIds {
    int swimPhase = engine::Shader::PropertyToID("_SwimPhase");
    int attackState = engine::Shader::PropertyToID("_AttackState");
    int zRotationAmplitude = engine::Shader::PropertyToID("_ZRotationAmplitude");
    int tailPitch = engine::Shader::PropertyToID("_TailPitch");
};
// The function-local static looks the property ids up on first use instead of during program
// start, and once for all creatures.
const ShaderIds& Ids() {
    static const ShaderIds ids;
    return ids;
}

}  // namespace

// The tally uses these words as its keys and walks the enum from 0 to dead, so two states sharing
// a word would share a count.
const char* Fish::StateName(AIState state) {
    switch (state) {
        case AIState::idle:
            return "idle";
        case AIState::wandering:
            return "wandering";
        case AIState::stunned:
            return "stunned";
        case AIState::chasing:
            return "chasing";
        case AIState::attacking:
            return "attacking";
        case AIState::eating:
            return "eating";
        case AIState::evading:
            return "evading";
        case AIState::shielding:
            return "shielding";
        case AIState::stuck:
            return "stuck";
        case AIState::leaving:
            return "leaving";
        case AIState::eaten:
            return "eaten";
        case AIState::dead:
            return "dead";
    }
    return "unknown";
}

// The path nodes outlive a single step, so they have to move with the world; otherwise a chase
// would head for places from before the shift.
void Fish::OnWorldShift(engine::Vector3 offset) {
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

void Fish::Reflect(engine::TypeBuilder<Fish>& t) {
    t.Message("OnWorldShift", &Fish::OnWorldShift);
    t.Field("debugMode", &Fish::debugMode);
    t.Field("persistent", &Fish::persistent);
    t.Field("edible", &Fish::edible);
    t.Field("wanderSpeed", &Fish::wanderSpeed);
    t.Field("chaseSpeed", &Fish::chaseSpeed);
    t.Field("stabilisationForce", &Fish::stabilisationForce);
    t.Field("directionSmoothTime", &Fish::directionSmoothTime);
    t.Field("passive", &Fish::passive);
    t.Field("visionRange", &Fish::visionRange);
    t.Field("funnelVision", &Fish::funnelVision);
    t.Field("predators", &Fish::predators);
    t.Field("defensiveBehavior", &Fish::defensiveBehavior);
    t.Field("preys", &Fish::preys);
    t.Field("prioritizePlayer", &Fish::prioritizePlayer);
    t.Field("hungerRate", &Fish::hungerRate);
    t.Field("playerLayer", &Fish::playerLayer);
    t.Field("playerDeathType", &Fish::playerDeathType);
    t.Field("mouthPoint", &Fish::mouthPoint);
    t.Field("mouthSize", &Fish::mouthSize);
    t.Field("attackDistance", &Fish::attackDistance);
    t.Field("minTimeBetweenAttacks", &Fish::minTimeBetweenAttacks);
    t.Field("maxTimeBetweenAttacks", &Fish::maxTimeBetweenAttacks);
    t.Field("playerDamage", &Fish::playerDamage);
    t.Field("playerKnockBackForce", &Fish::playerKnockBackForce);
    t.Field("eatTime", &Fish::eatTime);
    t.Field("reversedEscape", &Fish::reversedEscape);
    t.Field("contactHurts", &Fish::contactHurts);
    t.Field("contactDamage", &Fish::contactDamage);
    t.Field("knockBack", &Fish::knockBack);
    t.Field("knockBackForce", &Fish::knockBackForce);
    t.Field("obstacleLayers", &Fish::obstacleLayers);
    t.Field("blockerLayers", &Fish::blockerLayers);
    t.Field("collisionDetectionDistance", &Fish::collisionDetectionDistance);
    t.Field("DistanceNodeChange", &Fish::DistanceNodeChange);
    t.Field("perseverance", &Fish::perseverance);
    t.Field("wallLayer", &Fish::wallLayer);
    t.Field("fishBlockerLayer", &Fish::fishBlockerLayer);
    t.Field("animationTransform", &Fish::animationTransform);
    t.Field("minEulerX", &Fish::minEulerX);
    t.Field("minEulerY", &Fish::minEulerY);
    t.Field("maxEulerX", &Fish::maxEulerX);
    t.Field("maxEulerY", &Fish::maxEulerY);
    t.Field("eulerSmoothing", &Fish::eulerSmoothing);
    t.Field("useVertexAnimation", &Fish::useVertexAnimation);
    t.Field("animator", &Fish::animator);
    t.Field("thisAnimation", &Fish::thisAnimation);
    t.Field("animationRenderer", &Fish::animationRenderer);
    t.Field("useVerticalDamping", &Fish::useVerticalDamping);
    t.Field("verticalDampingSmoothTime", &Fish::verticalDampingSmoothTime);
    t.Field("idleAnimationSpeed", &Fish::idleAnimationSpeed);
    t.Field("wanderAnimationSpeed", &Fish::wanderAnimationSpeed);
    t.Field("chaseAnimationSpeed", &Fish::chaseAnimationSpeed);
    t.Field("vertexAnimationDirectionalBoostAngleTrigger",
            &Fish::vertexAnimationDirectionalBoostAngleTrigger);
    t.Field("vertexAnimationDirectionalBoostFactor", &Fish::vertexAnimationDirectionalBoostFactor);
    t.Field("vertexAnimationDirectionalBoostTime", &Fish::vertexAnimationDirectionalBoostTime);
    t.Field("tailPhysics", &Fish::tailPhysics);
    t.Field("maxAngle", &Fish::maxAngle);
    t.Field("swimFlowEffect", &Fish::swimFlowEffect);
    t.Field("stunEffect", &Fish::stunEffect);
    t.Field("deathEffect", &Fish::deathEffect);
    t.Field("takeScreenshots", &Fish::takeScreenshots);
    t.Field("lifeformName", &Fish::lifeformName);
    t.Message("Stun", &Fish::Stun);
    // StartState and StartRoutine find a routine by these strings. A routine renamed here must be
    // renamed at each place that starts it.
    t.Routine("Idle", &Fish::Idle);
    t.Routine("Wander", &Fish::Wander);
    t.Routine("GetStunned", &Fish::GetStunned);
    t.Routine("Chase", &Fish::Chase);
    t.Routine("Attack", &Fish::Attack);
    t.Routine("Eat", &Fish::Eat);
    t.Routine("Escape", &Fish::Escape);
    t.Routine("Shield", &Fish::Shield);
    t.Routine("GiveUp", &Fish::GiveUp);
    t.Routine("Leave", &Fish::Leave);
    t.Routine("GetHungry", &Fish::GetHungry);
}

// --- life cycle ---

void Fish::Awake() {
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (SceneObject* hub = world().FindWithTag("GameManager")) GManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) {
        player = hub->Player;
        screenshotController = hub->screenshotController;
    }
    visionRangeSqr = visionRange * visionRange;
    // A body whose rotation is locked needs no upright torque, and Steer skips it.
    fixedAngle = thisRigidbody2D && thisRigidbody2D->fixedRotation();
    usingMinEuler = minEulerX > 0.0f || minEulerY > 0.0f;
    usingAnimator = static_cast<bool>(animator);
    // Without a mouth there is nowhere to bite from. Passive creatures get no hunger routine in
    // ResetStates and do not react to the player's touch.
    if (!passive && !mouthPoint) {
        engine::Log::Warning(gameObject().name +
                             " is not passive and does not have a mouthPoint set. Switching to passive.");
        passive = true;
    }
    // Speeds of zero would make the chase's smoothing time infinite or undefined: keep the wander one.
    chaseDirectionDamping = (chaseSpeed > 0.0f && wanderSpeed > 0.0f)
                                ? directionSmoothTime / (chaseSpeed / wanderSpeed)
                                : directionSmoothTime;
    if (auto* collider = GetComponent<engine::Collider2D>()) {
        Vector3 e = collider->bounds().extents;
        // The larger half-extent decides: a collider of half size 0.5 by 0.7 gives a radius of
        // 0.56 and counts as fat, one of 0.5 by 0.6 gives 0.48 and does not. The radius is used by
        // the wall and sight casts, and only fat creatures react to blockers.
        circlecastRadius = 0.8f * std::max(e.x, e.y);
        fat = circlecastRadius > 0.5f;
        if (debugMode) engine::Log::Infof("{0} extents: {1}, {2}", gameObject().name, e.x, e.y);
    } else {
        circlecastRadius = 0.5f;
        fat = false;
    }
    // Read once, so a later change of layer has no effect. On that layer DetectPredators answers
    // false without scanning.
    hasPredators = gameObject().layer != kNoPredatorsLayer;
    // Priority for the player makes sense only if the player's layer is among the preys; left on,
    // the creature would chase something its own scans can never find.
    if (prioritizePlayer && !engine::LayerMask(preys).Contains(playerLayer)) prioritizePlayer = false;
    _wavePeriod = 6.2831855f;
    if (useVerticalDamping) motorEulerSmoothing = eulerSmoothing;
    foregroundLifeform = gameObject().layer == kForegroundLayer;
    // A copy of the limits, taken after usingMinEuler is known. Changing minEulerX and its fellows
    // later does not reach the steering unless tilt_ is rebuilt.
    tilt_ = {minEulerX, minEulerY, maxEulerX, maxEulerY, usingMinEuler};
    // Room for a crowded scan, so that the senses allocate nothing while they tick.
    scan_.reserve(32);
    detectedPreys.reserve(16);
    detectedPredators.reserve(16);
    safeDirections.reserve(8);
    RegisterState();
}

void Fish::Start() {
    // The tail setup is done once per object, whatever the number of activations.
    if (!firstActivation_) return;
    firstActivation_ = false;
    // Tail and fin physics run only near the player.
    for (const auto& bone : tailPhysics) {
        if (!bone) continue;
        bone->SetReferenceObject(player.Get());
        bone->distantDisable = true;
    }
}

// Runs at each activation, so a creature taken from the pool joins the hub's fauna again and
// begins with fresh state. ResetStates comes last because it starts Idle, whose first step may
// already sense and move on.
void Fish::OnEnable() {
    if (GameManager* hub = GManager.Get()) CreatureHubLinks::JoinFauna(*hub, gameObject());
    if (foregroundLifeform && useVertexAnimation)
        UTools::setLocalZ(*thisTransform, engine::Random::Range(-5.5f, -2.0f));
    ResetStates();
}

void Fish::OnDisable() {
    // Tweens run apart from the creature's routines and write into its fields, so they are ended
    // here; otherwise they could go on changing a creature that is back in the pool.
    eatenAnim.Kill();
    eatenAnim = {};
    KillAttackTweens();
    aiState = AIState::idle;
    states_.Reset();
    // Always leave the hub's list, even while the application pauses: a creature returned to its pool
    // meanwhile must not stay listed as active.
    if (GameManager* hub = GManager.Get()) CreatureHubLinks::LeaveFauna(*hub, gameObject());
}

// Wipes what the previous life left behind: lists, timers, path, jaw and smoothing velocities. The
// order matters at the end: Idle scans in its first step and may hand over at once, so anything
// cleared after it would undo what the new state has set.
void Fish::ResetStates() {
    move = false;
    if (SceneObject* model = animationTransform.Get())
        model->transform.SetLocalRotation(engine::Quaternion::identity());
    if (animator)
        animator->Play("Swim");
    else if (thisAnimation)
        thisAnimation->Play("swim");
    if (!passive) {
        detectedPreys.clear();
        lastAttackTime = 0.0f;
        eatablePrey = {};
        // Starts partly hungry, at a random level, so that creatures enabled together do not all
        // begin hunting at the same moment. GetHungry adds the first hungerRate as soon as it
        // starts.
        hunger = engine::Random::Range(0.2f, 0.5f);
        StartRoutine("GetHungry");
    }
    detectedPredators.clear();
    if (contactHurts) lastDamageTime = 0.0f;
    stuck = false;
    targetedPrey = {};
    Follownodes.clear();
    predatorMouth = {};
    swallowedStepped_ = false;
    smoothDirection = engine::Random::InsideUnitCircle().Normalized();
    // A zero vector stays zero when normalised. smoothDirection needs unit length, because
    // DetectPreys measures distance ahead with it and Steer scales the push by it.
    if (smoothDirection.SqrMagnitude() == 0.0f) smoothDirection = Vector2::right();
    // Read after the model was turned upright above, so the tilt filter starts from the model's
    // real pose and does not swing in from an old one.
    if (SceneObject* model = animationTransform.Get())
        smoothedEuler = model->transform.LocalEulerAngles();
    else
        smoothedEuler = {};
    eulerVelocity = {};
    directionVelocity = {};
    trueVelocity = 0.0f;
    UTools::EmitParticles(swimFlowEffect.Get(), false);
    UTools::EmitParticles(stunEffect.Get(), false);
    StartState("Idle");
}

void Fish::RegisterState() {
    GameManager* hub = GManager.Get();
    if (!hub) return;
    Deeplume::AI::RegisterTally<Fish>(hub, "Fish", "activeFish");
}

// --- the state mechanism ---

void Fish::StartState(const char* routineName) {
    // Does not stop the state that is running. Its loop ends by itself when it next wakes and
    // finds aiState changed, which is why the routines return right after handing over.
    states_.Start(*this, routineName);
}

// Called at the start of each state routine. Writing aiState here is what makes the previous
// state's loop end at its next tick.
void Fish::EnterState(AIState state, const char* word) {
    // Leaving the attack for anything but the chase it hands back to: its bite must not land later.
    if (state != AIState::attacking && state != AIState::chasing) KillAttackTweens();
    aiState = state;
    DebugLog(word);
}

void Fish::Abandon() {
    // The test keeps a second Idle loop from starting beside one already running. Steering calls
    // this too, through FindPath; the chase routine then notices the change when its wait is over.
    if (aiState != AIState::idle) StartState("Idle");
}

void Fish::RespondToPredator(bool guarded) {
    // Chase passes guarded as true, so a creature already shielding or evading does not begin its
    // defence anew. Idle and Wander pass false, since they call this only from their own states.
    if (guarded && (aiState == AIState::shielding || aiState == AIState::evading)) return;
    StartState(defensiveBehavior == DefensiveBehavior::Shield ? "Shield" : "Escape");
}

void Fish::KillAttackTweens() {
    // Asked before the handles are cleared, as an empty handle can no longer tell. Only a cut-off
    // attack needs its values put back: 3 and 0 are what the sway and the bite end on when left to
    // finish.
    bool running = attackSway_.IsActive() || attackBite_.IsActive();
    attackSway_.Kill();
    attackBite_.Kill();
    attackSway_ = {};
    attackBite_ = {};
    if (running) {
        zRotationAmplitude = 3.0f;
        attackState = 0.0f;
    }
}

void Fish::DebugLog(const char* line) const {
    if (debugMode) engine::Log::Info(gameObject().name + ": " + line);
}

void Fish::SetClipSpeed(const char* clip, float speed) {
    if (engine::Animation* a = thisAnimation.Get()) a->SetSpeed(clip, speed);
}

void Fish::CrossFadeClip(const char* clip, float fade, float speed) {
    engine::Animation* a = thisAnimation.Get();
    if (!a) return;
    // A clip already playing is not faded in again, so entering a state repeatedly does not
    // restart it. The speed is set either way, because states share the swim clip at different
    // speeds.
    if (!a->IsPlaying(clip)) a->CrossFade(clip, fade);
    a->SetSpeed(clip, speed);
}

// --- states ---

engine::Routine Fish::Idle() {
    EnterState(AIState::idle, "Idling");
    swimSpeed = 0.0f;
    // With move off, Steer adds no push and leaves the model's tilt alone. The body keeps its
    // momentum and still gets the upright torque.
    move = false;
    currentDirectionDamping = 1.0f;
    // smoothTime and targetSpeed are not applied here: UpdateSwimShader eases the wave's speed
    // towards them each frame, so a change of state does not jerk the animation.
    if (useVertexAnimation) {
        smoothTime = 0.7f;
        targetSpeed = idleAnimationSpeed;
    }
    CrossFadeClip("swim", 0.5f, idleAnimationSpeed);
    while (aiState == AIState::idle) {
        // Predators are looked for before prey, so danger wins when both are in sight. Wander and
        // Chase keep the same order.
        if (DetectPredators()) {
            RespondToPredator(false);
            co_return;
        }
        if (DetectPreys()) {
            StartState("Chase");
            co_return;
        }
        // The pick writes targetDirection, so Wander sets off in the way found here. If no way is
        // free, the creature stays idle and tries again after a tick.
        if (PickWanderDirection() && aiState != AIState::wandering) {
            StartState("Wander");
            co_return;
        }
        co_await engine::Seconds(kIdleTick);
    }
}

engine::Routine Fish::Wander() {
    EnterState(AIState::wandering, "Wandering");
    swimSpeed = wanderSpeed;
    currentDirectionDamping = directionSmoothTime;
    move = true;
    StuckCounter stuckTicks;
    if (useVertexAnimation) {
        smoothTime = 0.5f;
        targetSpeed = wanderAnimationSpeed;
    }
    SetClipSpeed("swim", wanderAnimationSpeed);
    // Drawn before the loop: with an old time-out the first tick would at once throw away the
    // direction Idle has just picked.
    wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 10.0f);
    while (aiState == AIState::wandering) {
        if (DetectPredators()) {
            DebugLog("predator detected");
            RespondToPredator(false);
            co_return;
        }
        if (DetectPreys()) {
            DebugLog("prey detected");
            StartState("Chase");
            co_return;
        }
        // The wall is looked for along the current targetDirection, and slowness is judged by the
        // speed of the latest physics step. With one tick a second, the 21st slow tick in a row
        // makes it try another way. Boxed in, it falls back to Idle, which keeps trying.
        if (Deeplume::AI::WanderTick(
                engine::Time::time(), FatRaycast(targetDirection, obstacleLayers), wanderDirectionTimeOut,
                3.0f, 10.0f, stuckTicks, trueVelocity, kWanderStuckTicks,
                [this] { return PickWanderDirection(); },
                [this](const char* words) { DebugLog(words); }) == Deeplume::AI::WanderStep::BoxedIn) {
            Abandon();
            co_return;
        }
        co_await engine::Seconds(kWanderTick);
    }
}

engine::Routine Fish::GetStunned() {
    EnterState(AIState::stunned, "Stunned");
    move = false;
    UTools::EmitParticles(stunEffect.Get(), true);
    swimSpeed = 0.0f;
    currentDirectionDamping = 1.0f;
    if (thisAnimation)
        SetClipSpeed("swim", idleAnimationSpeed);
    else if (animator)
        animator->speed = idleAnimationSpeed;
    // The stun is a single wait of 3 to 5 s with no sensing in between, so neither predators nor
    // prey can shorten it.
    co_await engine::Seconds(engine::Random::Range(3.0f, 5.0f));
    UTools::EmitParticles(stunEffect.Get(), false);
    if (aiState != AIState::idle) StartState("Idle");
}

engine::Routine Fish::Chase() {
    EnterState(AIState::chasing, "Chasing");
    move = true;
    swimSpeed = chaseSpeed;
    // The wander damping divided by how much faster the chase is: 0.6 s with speeds 2 and 6 gives
    // 0.2 s. The quicker creature turns in less time, so its curves do not widen as much.
    currentDirectionDamping = chaseDirectionDamping;
    if (useVertexAnimation) {
        smoothTime = 0.1f;
        targetSpeed = chaseAnimationSpeed;
    }
    StuckCounter stuckTicks;
    CrossFadeClip("swim", 0.5f, chaseAnimationSpeed);
    while (aiState == AIState::chasing) {
        GameManager* hub = GManager.Get();
        if (hub && hub->gameOver) {
            Abandon();
            co_return;
        }
        if (DetectPredators()) {
            RespondToPredator(true);
            co_return;
        }
        // Also renews targetedPrey, so the chase can switch to a nearer prey at any tick. When
        // hunger is gone this is false and the chase ends, except for a prioritised player still
        // within reach.
        if (!DetectPreys()) {
            Abandon();
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            Abandon();
            co_return;
        }
        SceneObject* target = targetedPrey.Get();
        bool targetIsPlayer = target && target == player.Get();
        // The player is exempt from the count because DetectPreys can accept a prioritised player
        // without scanning, which leaves totalNearbyPreys at an older value.
        if (!target || (!targetIsPlayer && totalNearbyPreys == 0)) {
            Abandon();
            co_return;
        }
        Vector3 mouth = mouthPoint ? mouthPoint->transform.Position() : thisTransform->Position();
        // Measured from the mouth, not from the body's centre, and left squared. The comparisons
        // below work on the squared value.
        float d = UTools::GetSqrDistXY(mouth, target->transform.Position());
        float now = engine::Time::time();
        if (takeScreenshots && hub && d < attackDistance &&
            now > CreatureHubLinks::DeathScreenyCooldown(*hub) && !hub->gameOver)
            CreatureHubLinks::TakeDeathScreenshot(*hub);
        // Two ways to attack: within attackDistance once the pause is over, or so near that the
        // pause is ignored. A mouthSize of 0.5 puts the second limit at a squared distance of
        // 0.75, about 0.87 units.
        if ((d < attackDistance && now > lastAttackTime) || d < mouthSize + mouthSize * mouthSize) {
            if (aiState != AIState::attacking) StartState("Attack");
        }
        co_await engine::Seconds(kChaseTick);
    }
}

engine::Routine Fish::Attack() {
    EnterState(AIState::attacking, "Attacking");
    move = true;
    // Holds the earliest time of the next attack, not the time of this one. At 10 s with a pause
    // of 1 to 2 s it becomes 11 to 12 s, and Chase compares the clock with it directly.
    lastAttackTime =
        engine::Time::time() + engine::Random::Range(minTimeBetweenAttacks, maxTimeBetweenAttacks);
    swimSpeed = chaseSpeed;
    currentDirectionDamping = chaseDirectionDamping;
    if (useVertexAnimation) {
        // A burst in the swim wave. UpdateSwimShader eases it back to its target, so it needs no
        // reset here.
        swimAnimSpeedBoost = 2.0f;
        targetSpeed = chaseAnimationSpeed;
        // The sway lasts 1.6 s but an attack only 0.5 s, so an earlier sway may still be running;
        // two of them would fight over the same amplitude.
        KillAttackTweens();
        auto getAmplitude = [this] { return zRotationAmplitude; };
        auto setAmplitude = [this](float v) { zRotationAmplitude = v; };
        attackSway_ = engine::Sequence::Create()
                          .Append(engine::Tween::To(getAmplitude, setAmplitude, 12.0f, 0.6f))
                          .Append(engine::Tween::To(getAmplitude, setAmplitude, 3.0f, 1.0f))
                          .SetTarget(this);
        auto getJaw = [this] { return attackState; };
        auto setJaw = [this](float v) { attackState = v; };
        // The jaw waits 0.1 s, opens in 0.15 s and closes in 0.1 s. The bite lands on closing, at
        // 0.35 s, so prey that has left the mouth by then is missed.
        attackBite_ =
            engine::Sequence::Create()
                .AppendInterval(0.1f)
                .Append(engine::Tween::To(getJaw, setJaw, 1.0f, 0.15f).SetEase(engine::Ease::InOutQuad))
                .Append(engine::Tween::To(getJaw, setJaw, 0.0f, 0.1f).SetEase(engine::Ease::InQuad))
                .OnComplete([this] { ApplyBite(); })
                .SetTarget(this);
    } else {
        if (animator) animator->speed = 1.0f;
        // The two attack animations take turns, and the flag keeps its value between attacks.
        const char* state = secondAttack ? "Attack2" : "Attack1";
        const char* clip = secondAttack ? "attack2" : "attack1";
        if (secondAttack) DebugLog("secondAttack");
        secondAttack = !secondAttack;
        if (animator)
            animator->CrossFadeInFixedTime(state, 0.1f);
        else if (thisAnimation)
            thisAnimation->CrossFade(clip, 0.1f);
        // Without the tweened jaw the bite lands at once. It may start Eat before the wait below
        // begins; the test after the wait then finds another state and starts no chase.
        ApplyBite();
    }
    co_await engine::Seconds(kAttackTime);
    if (aiState == AIState::attacking) StartState("Chase");
}

void Fish::ApplyBite() {
    // Let go first, because this may be running from the bite sequence's own completion. Eat
    // enters its state through KillAttackTweens, which would otherwise kill the sequence that is
    // calling.
    attackBite_ = {};
    // A delayed bite can arrive when the creature has been switched off. It then does nothing, and
    // no prey is left over for a later meal.
    if (!mouthPoint || !isActiveAndEnabled()) {
        eatablePrey = {};
        return;
    }
    Vector3 mouth = mouthPoint->transform.Position();
    if (CreatureSenses::ScanAround(mouth.xy(), mouthSize, preys, gameObject(), scan_) == 0) {
        eatablePrey = {};
        return;
    }
    // Takes the first collider in the mouth's circle, which need not belong to the target of the
    // chase. The scan leaves its results in scan_, replacing those of the last look around.
    SceneObject* prey = TargetOf(scan_.front());
    eatablePrey = prey;
    GameManager* hub = GManager.Get();
    // While the game is playing the player is hurt and perhaps pushed away, but not eaten: this
    // branch returns before Eat, and Attack goes back to the chase.
    if (prey == player.Get() && hub && hub->playing) {
        if (Jelly* jelly = hub->PlayerScript.Get()) jelly->Damage(playerDamage, playerDeathType);
        CreatureEncounters::SpawnEffect("FX_PlayerBiteDamage", mouth, kBiteEffectLifetime);
        if (playerKnockBackForce > 0.0f) {
            if (auto* body = prey->GetComponent<engine::Rigidbody2D>()) {
                // Points from the mouth to the player, at unit length, so playerKnockBackForce
                // alone sets the strength.
                Vector2 push = (prey->transform.Position().xy() - mouth.xy()).Normalized();
                body->AddForce(push * playerKnockBackForce);
            }
        }
        return;
    }
    if (aiState != AIState::eating) StartState("Eat");
}

engine::Routine Fish::Eat() {
    EnterState(AIState::eating, "Eating");
    move = false;
    swimSpeed = 0.0f;
    CrossFadeClip("eat", 0.5f, 1.0f);
    // The prey may have vanished or been switched off since the bite. Then nothing is eaten and
    // hunger stays, but the creature still holds still for eatTime.
    if (SceneObject* prey = eatablePrey.Get(); prey && prey->activeInHierarchy()) {
        if (Fish* fish = prey->GetComponent<Fish>()) {
            if (debugMode) engine::Log::Info("Prey's fish script: " + prey->name);
            fish->GetEaten(thisTransform);
        }
        // The eaten prey can still exist while it shrinks, so it is taken off the list and dropped
        // as target.
        std::erase_if(detectedPreys, [prey](const engine::Ref<SceneObject>& r) { return r.Get() == prey; });
        targetedPrey = {};
        hungry = false;
        // GetHungry caps hunger at 1, so taking off 20 brings it to 0: one meal satisfies fully,
        // and hunger has to build up from the bottom again.
        hunger = std::max(0.0f, hunger - 20.0f);
    }
    co_await engine::Seconds(eatTime);
    // If something else took over during the meal, a stun for instance, that state is left alone.
    if (aiState == AIState::eating) {
        eatablePrey = {};
        StartState("Idle");
    }
}

// Called by the eater from its own Eat. The state becomes dead before the routines are stopped, so
// trigger contacts are ignored while the creature shrinks away; eatenAnim is kept so that
// OnDisable can end the animation.
void Fish::GetEaten(engine::Transform*) {
    aiState = AIState::dead;
    DebugLog("Dead");
    move = false;
    StopAllRoutines();
    KillAttackTweens();
    CreatureEncounters::ShrinkAway(*this, eatenAnim);
}

engine::Routine Fish::Escape() {
    OnEscape.Raise();
    EnterState(AIState::evading, "Evading");
    move = true;
    swimSpeed = chaseSpeed;
    SetClipSpeed("swim", chaseAnimationSpeed);
    currentDirectionDamping = chaseDirectionDamping;
    StuckCounter stuckTicks;
    while (aiState == AIState::evading) {
        GameManager* hub = GManager.Get();
        if (hub && hub->gameOver) {
            Abandon();
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            Abandon();
            co_return;
        }
        // Refreshes detectedPredators, from which the closest one is taken below. Once none is in
        // sight the escape is over.
        if (!DetectPredators()) {
            Abandon();
            co_return;
        }
        SceneObject* predator = GetClosestDetectedPredator();
        if (!predator) {
            if (debugMode)
                engine::Log::Warning(gameObject().name + ": Trying to escape but no closest predator found.");
            Abandon();
            co_return;
        }
        CreaturePursuit::EscapeInput in;
        in.position = thisTransform->Position().xy();
        in.predatorPosition = predator->transform.Position().xy();
        in.obstacleLayers = obstacleLayers;
        in.predatorLayers = predators;
        in.castRadius = circlecastRadius;
        in.probeLength = collisionDetectionDistance;
        // Rewrites targetDirection, which Steer follows until the next tick half a second later.
        // The kept safe direction and the list are handed in again each time.
        auto outcome = CreaturePursuit::EscapeStep(in, targetDirection, safeEscapeDirection, safeDirections);
        // Cornered, the push drops to zero but move stays on, so the creature still turns and
        // tilts. A detour found later gives the speed back.
        if (outcome == CreaturePursuit::EscapeOutcome::Cornered) {
            swimSpeed = 0.0f;
            SetClipSpeed("swim", idleAnimationSpeed);
        } else if (outcome == CreaturePursuit::EscapeOutcome::Detour) {
            swimSpeed = chaseSpeed;
            SetClipSpeed("swim", chaseAnimationSpeed);
        }
        if (debugMode && outcome != CreaturePursuit::EscapeOutcome::Straight)
            engine::Log::Infof(
                "Escape debug: ({0}, {1}), safe directions: {2}, total nearby predators: {3}, "
                "total detected predators: {4}",
                targetDirection.x, targetDirection.y, safeDirections.size(), totalNearbyPredators,
                totalDetectedPredators);
        co_await engine::Seconds(kEscapeTick);
    }
}

engine::Routine Fish::Shield() {
    EnterState(AIState::shielding, "Shielding");
    move = false;
    swimSpeed = 0.0f;
    while (aiState == AIState::shielding) {
        GameManager* hub = GManager.Get();
        // The shield is held as long as a predator is in sight, checked every half second; no
        // hunger or prey can break it.
        if ((hub && hub->gameOver) || !DetectPredators()) {
            Abandon();
            co_return;
        }
        if (animator)
            animator->CrossFadeInFixedTime("shield", 1.5f);
        else if (thisAnimation)
            thisAnimation->CrossFade("shield", 1.5f);
        co_await engine::Seconds(kShieldTick);
    }
}

engine::Routine Fish::GiveUp() {
    EnterState(AIState::stuck, "Stuck in bottleneck");
    // swimSpeed is not set, so the creature goes on pushing at the speed of the state it came from
    // and may still work itself free.
    move = true;
    int ticks = 0;
    while (aiState == AIState::stuck) {
        co_await engine::Seconds(kGiveUpTick);
        // The state can change during the wait. Without this second test a creature already doing
        // something else could still be counted and sent to Leave.
        if (aiState != AIState::stuck) co_return;
        // Six waits of 1 s, so about 6 s after meeting the blocker it turns away.
        if (++ticks >= kGiveUpTicks) {
            if (aiState != AIState::leaving) StartState("Leave");
            co_return;
        }
    }
}

engine::Routine Fish::Leave() {
    EnterState(AIState::leaving, "Leaving");
    move = true;
    swimSpeed = wanderSpeed;
    // stuckDirection is the blocker's right axis, so the creature leaves against it: a blocker
    // facing (1, 0) sends it towards (-1, 0). It keeps this course for 2 s without sensing.
    targetDirection = -Vector2{stuckDirection.x, stuckDirection.y};
    co_await engine::Seconds(kLeaveTime);
    Abandon();
}

engine::Routine Fish::GetHungry() {
    // Runs beside the state routines for the creature's whole life. StopAllRoutines ends it along
    // with them, and ResetStates starts it again.
    while (aiState != AIState::dead) {
        hunger = std::min(1.0f, hunger + hungerRate);
        // The 0.25 gives a threshold below which hunger cannot set in. At 0.75 the chance is about
        // one half at each 5 s tick, so the onset varies between creatures. Only a meal clears the
        // flag.
        if (!hungry && hunger > engine::Random::Value() + 0.25f) hungry = true;
        co_await engine::Seconds(kHungerTick);
    }
}

void Fish::Stun() {
    // Without a stun effect the creature cannot be stunned. A stunned one is not stunned afresh,
    // so repeated hits do not prolong the wait.
    if (stunEffect && aiState != AIState::stunned && aiState != AIState::eaten) StartState("GetStunned");
}

// --- senses ---

bool Fish::DetectPredators() {
    GameManager* hub = GManager.Get();
    // The lists and counts keep their last values on this early way out; only the result says that
    // nothing threatens.
    if (!hasPredators || (hub && hub->gameOver)) return false;
    // The return value counts what is near, while detectedPredators receives what is actually
    // seen. Only the seen ones lead to a reaction.
    totalNearbyPredators =
        CreatureSenses::SeeAround(thisTransform->Position(), visionRange, predators, wallLayer,
                                  circlecastRadius, gameObject(), scan_, detectedPredators);
    totalDetectedPredators = static_cast<int>(detectedPredators.size());
    return totalDetectedPredators > 0;
}

bool Fish::DetectPreys() {
    GameManager* hub = GManager.Get();
    if (hub && hub->gameOver) return false;
    Vector3 own = thisTransform->Position();
    if (aiState == AIState::chasing && prioritizePlayer && player && targetedPrey.Get() == player.Get()) {
        // Difficulty stretches how far a prioritised player is followed: k runs from 0.5 at 0 to 1
        // at 50 and above. With visionRange 4, perseverance 10 and Difficulty 20, k is 0.7 and the
        // squared limit 16 + 7 = 23, about 4.8 units. This way out skips the scan, the line of
        // sight and hunger.
        float k = engine::Mathf::Clamp((hub ? hub->Difficulty : 0) / 100.0f + 0.5f, 0.5f, 1.0f);
        if (UTools::GetSqrDistXY(own, player->transform.Position()) < visionRangeSqr + k * perseverance)
            return true;
    }
    detectedPreys.clear();
    totalNearbyPreys = CreatureSenses::ScanAround(own.xy(), visionRange, preys, gameObject(), scan_);
    for (engine::Collider2D* c : scan_) {
        SceneObject* target = TargetOf(c);
        Vector3 at = target->transform.Position();
        Vector2 offset = at.xy() - own.xy();
        // As smoothDirection has unit length, the dot product is the distance ahead along the swim
        // direction. A funnelVision of 0 accepts only what is in front, 1 only what is more than
        // one unit ahead. The wall cast runs only for prey that passes this cheaper test.
        if (Vector2::Dot(smoothDirection, offset) > funnelVision && !FatLineCast2D(own, at, obstacleLayers))
            detectedPreys.emplace_back(target);
    }
    totalDetectedPreys = static_cast<int>(detectedPreys.size());
    // The lists and counts are filled even for a creature that is not hungry; only the choice of a
    // target depends on hunger. An evading creature takes no new target.
    if (totalDetectedPreys == 0 || !hungry || aiState == AIState::evading) return false;
    targetedPrey = GetClosestDetectedPrey();
    // Can be false although prey was seen, when the only one is the player and the game is not
    // being played.
    return static_cast<bool>(targetedPrey);
}

SceneObject* Fish::GetClosestDetectedPredator() const {
    return CreatureSenses::ClosestTarget(detectedPredators, thisTransform->Position());
}

SceneObject* Fish::GetClosestDetectedPrey() const {
    GameManager* hub = GManager.Get();
    // Outside play the player is passed over, so the creature turns to the next closest prey
    // instead.
    const SceneObject* skip = (hub && !hub->playing) ? player.Get() : nullptr;
    return CreatureSenses::ClosestTarget(detectedPreys, thisTransform->Position(), skip);
}

bool Fish::FatLineCast2D(Vector3 from, Vector3 to, int mask) const {
    return CreatureSenses::FatLineCast2D(from, to, mask, circlecastRadius);
}

bool Fish::FatRaycast(Vector2 direction, int mask) const {
    return CreatureSenses::FatRaycast(thisTransform->Position().xy(), direction, targetDirection, mask,
                                      circlecastRadius, collisionDetectionDistance);
}

bool Fish::PickWanderDirection() {
    return CreatureSenses::PickWanderDirection(thisTransform->Position().xy(), targetDirection,
                                               obstacleLayers, circlecastRadius, collisionDetectionDistance);
}

void Fish::FindPath() {
    SceneObject* target = targetedPrey.Get();
    if (!target) {
        Abandon();
        return;
    }
    Deeplume::AI::PursuitInput in;
    in.position = thisTransform->Position();
    in.targetPosition = target->transform.Position();
    in.targetIsPlayer = target == player.Get();
    in.prioritizePlayer = prioritizePlayer;
    // At most one entry together with a match means exactly one entry, the player. An empty list
    // gives false.
    in.playerIsOnlyPrey = detectedPreys.size() <= 1 && std::any_of(detectedPreys.begin(), detectedPreys.end(),
                                                                   [this](const engine::Ref<SceneObject>& r) {
                                                                       return r.Get() == player.Get();
                                                                   });
    in.obstacleLayers = obstacleLayers;
    in.blockerLayers = blockerLayers;
    in.fishBlockerLayer = fishBlockerLayer;
    in.castRadius = circlecastRadius;
    in.distanceNodeChange = DistanceNodeChange;
    // When no way to the target is found the chase is given up, even between two ticks of the
    // Chase routine.
    if (!CreaturePursuit::FindPath(in, Follownodes, targetDirection)) Abandon();
}

// --- steering and the swim values ---

void Fish::FixedUpdate() {
    Steer(engine::Time::fixedDeltaTime());
}

void Fish::Steer(float dt) {
    // The path is renewed at every physics step, although Chase itself thinks only every 0.3 s, so
    // the course keeps up with a moving target. FindPath may fall back to Idle, and the rest of
    // this step then uses the new state.
    if (aiState == AIState::chasing || aiState == AIState::attacking) {
        FindPath();
    } else if (aiState == AIState::eaten) {
        // The first step after being seized switches the creature's own swimming off; later steps
        // only ride the jaw.
        if (!swallowedStepped_) {
            swallowedStepped_ = true;
            move = false;
            DebugLog("Eaten");
        }
        if (CreatureEncounters::RideJaw(*thisTransform, predatorMouth, predatorMouthOffset) ==
            CreatureEncounters::RideOutcome::Swallowed) {
            Despawn();
            return;
        }
    }
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    if (!body) return;
    curRigidbodyVelocity = body->velocity();
    // The stuck counters of the state routines read this value at their own ticks, so it has to be
    // renewed before the steering below, whether or not the creature is moving.
    trueVelocity = CreatureSteering::TrueVelocity(curRigidbodyVelocity);
    UTools::EmitParticles(swimFlowEffect.Get(), trueVelocity > kSwimFlowSpeed);

    SceneObject* model = animationTransform.Get();
    if (move) {
        float k = 1.0f + 0.5f * trueVelocity;
        smoothDirection = CreatureSteering::SmoothDirection(smoothDirection, targetDirection,
                                                            directionVelocity, currentDirectionDamping, dt);
        // A creature that flees backwards keeps its model turned against its course: a second
        // filter follows the opposite direction and sets the tilt, while the push still goes along
        // smoothDirection. The dead bands do not apply here.
        if (reversedEscape && aiState == AIState::evading) {
            reversedSmoothDirection = CreatureSteering::SmoothDamp(
                reversedSmoothDirection, -targetDirection, reversedDirectionVelocity, currentDirectionDamping,
                CreatureSteering::kMaxDirectionSpeed, dt);
            animatedEuler = {reversedSmoothDirection.y * 30.0f * k, reversedSmoothDirection.x * -40.0f * k,
                             0.0f};
        } else {
            animatedEuler = CreatureSteering::TiltTarget(smoothDirection, trueVelocity, tilt_);
            minEulerHorizontalClamp = animatedEuler.y;
            minEulerVerticalClamp = animatedEuler.x;
        }
        smoothedEuler = CreatureSteering::SmoothDamp(smoothedEuler, animatedEuler, eulerVelocity,
                                                     eulerSmoothing, engine::Physics2D::kInfinity, dt);
        if (model) model->transform.SetLocalEulerAngles(smoothedEuler);
        // The push uses the smoothed direction, not the wanted one, so the body swims the same
        // curve its model is tilting into.
        body->AddForce(smoothDirection * swimSpeed);
        // The animation follows the speed between 0.5 and 2: at a speed of 1 it runs at 1.3, and
        // from about 1.54 on at the full 2. An attack plays at its normal rate.
        if (animator && !(reversedEscape && aiState == AIState::evading))
            animator->speed =
                aiState == AIState::attacking ? 1.0f : engine::Mathf::Clamp(trueVelocity * 1.3f, 0.5f, 2.0f);
    }
    if (!fixedAngle) CreatureSteering::Stabilise(*body, *thisTransform, stabilisationForce);
    if (aiState == AIState::eating && mouthPoint) {
        SceneObject* prey = eatablePrey.Get();
        // Draws the prey towards the mouth with a force of constant size, since the offset is
        // normalised. It stops once the prey is switched off.
        if (prey && prey->activeInHierarchy()) {
            if (auto* preyBody = prey->GetComponent<engine::Rigidbody2D>()) {
                Vector3 pull = (mouthPoint->transform.Position() - prey->transform.Position()).Normalized();
                preyBody->AddForce(Vector2{pull.x, pull.y});
            }
        }
    }
}

void Fish::Update() {
    if (useVertexAnimation) UpdateSwimShader(engine::Time::deltaTime());
}

void Fish::UpdateSwimShader(float dt) {
    SceneObject* model = animationTransform.Get();
    Vector3 forward = model ? model->transform.Forward() : thisTransform->Forward();
    Vector3 reversed{-targetDirection.x, -targetDirection.y, 0.0f};
    float lengths = forward.Magnitude() * reversed.Magnitude();
    float angle = 0.0f;
    // Guards the division: with no target direction the length is zero and the angle stays 0. The
    // clamp keeps rounding from handing acos a value outside its range.
    if (lengths >= 1e-15f)
        angle = std::acos(engine::Mathf::Clamp(Vector3::Dot(forward, reversed) / lengths, -1.0f, 1.0f)) *
                engine::Mathf::Rad2Deg;
    // The boost jumps up at once and is eased back below, so it stays high as long as the angle is
    // over the trigger and fades afterwards.
    if (angle > vertexAnimationDirectionalBoostAngleTrigger)
        swimAnimSpeedBoost = vertexAnimationDirectionalBoostFactor;
    swimAnimSpeedBoost =
        engine::Mathf::SmoothDamp(swimAnimSpeedBoost, targetSwimAnimSpeedBoost, swimAnimSpeedBoostVelocity,
                                  vertexAnimationDirectionalBoostTime, dt);
    currentSpeed = engine::Mathf::SmoothDamp(currentSpeed, targetSpeed, zVelocity, smoothTime, dt);
    _wavePhase += currentSpeed * swimAnimSpeedBoost * dt;
    // Keeps the phase within one turn: 6.4 becomes about 0.117. One subtraction is enough as long
    // as a single frame advances by less than a full turn.
    if (_wavePhase > _wavePeriod) _wavePhase -= 6.2831855f;

    const ShaderIds& ids = Ids();
    _propertyBlock.SetFloat(ids.swimPhase, _wavePhase);
    _propertyBlock.SetFloat(ids.attackState, attackState);
    _propertyBlock.SetFloat(ids.zRotationAmplitude, zRotationAmplitude);
    if (useVerticalDamping) {
        // A copy of the forward axis that lags behind the real one. The angle between the two
        // shows how fast the model is pitching, and the tail bends by it.
        smoothedBendDirection =
            CreatureSteering::SmoothDamp(smoothedBendDirection, forward, bendDampingVelocity,
                                         verticalDampingSmoothTime, engine::Physics2D::kInfinity, dt);
        Vector3 right = model ? model->transform.Right() : thisTransform->Right();
        // Dropping x leaves the vertical bend alone; a turn to the side does not count.
        Vector3 from{0.0f, forward.y, forward.z}, to{0.0f, smoothedBendDirection.y, smoothedBendDirection.z};
        float signedAngle = 0.0f;
        float fl = from.Magnitude() * to.Magnitude();
        if (fl >= 1e-15f) {
            float a = std::acos(engine::Mathf::Clamp(Vector3::Dot(from, to) / fl, -1.0f, 1.0f)) *
                      engine::Mathf::Rad2Deg;
            // acos gives no sign, so the cross product's side relative to the right axis supplies
            // it. With maxAngle 30, a lag of 15 degrees becomes a pitch of 0.5 or -0.5.
            signedAngle = Vector3::Dot(right, Vector3::Cross(from, to)) < 0.0f ? -a : a;
        }
        tailPitch = engine::Mathf::Clamp(signedAngle / maxAngle, -1.0f, 1.0f);
        _propertyBlock.SetFloat(ids.tailPitch, tailPitch);
    }
    if (engine::Renderer* r = animationRenderer.Get()) r->SetPropertyBlock(_propertyBlock);
}

// --- encounters ---

void Fish::OnTriggerEnter2D(engine::Collider2D& other) {
    // A creature already swallowed or dead must not be caught again, as that would count the
    // achievement twice and start a second end.
    if (aiState == AIState::eaten || aiState == AIState::dead) return;
    if (CreatureEncounters::IsSwallowingMouth(other)) {
        GetEatenByGiantMonster(other.transform());
        return;
    }
    // Thin creatures slip past blockers; eaten and dead ones are past caring (returned above).
    if (fat && CreatureEncounters::IsBlocker(other) && aiState != AIState::wandering &&
        aiState != AIState::stuck && aiState != AIState::leaving) {
        // Stored before GiveUp starts, because Leave later takes its course from it.
        stuckDirection = other.transform().Right();
        StartState("GiveUp");
    }
}

void Fish::GetEatenByGiantMonster(engine::Transform& mouth) {
    // Only the giant jaws swallow: a deadly trigger with no Monster above it is ignored.
    Monster* monster = CreatureEncounters::FindMonster(mouth);
    if (!monster) return;
    // Set before anything else so that further triggers are turned away and Steer changes over to
    // riding the jaw.
    aiState = AIState::eaten;
    DebugLog("Getting eaten by giant monster");
    StopAllRoutines();
    KillAttackTweens();
    AchievementManager::IncrementAchievementById(AchievementsIds::foodChain(), 1);
    SceneObject* model = animationTransform.Get();
    // Cleared so that the next physics step does its one-time switch-off for this swallowing.
    swallowedStepped_ = false;
    // Jaws without a lower jaw to ride: the creature is simply gone.
    if (!CreatureEncounters::Seize(*monster, *thisTransform, model ? &model->transform : nullptr,
                                   predatorMouth, predatorMouthOffset))
        Despawn();
}

void Fish::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameManager* hub = GManager.Get();
    // Only the player's touch matters, and only during play; bumps between creatures end here.
    if (!hub || !hub->playing || !collision.collider().CompareTag("Player")) return;
    if (contactHurts) {
        CreatureEncounters::ContactDamage damage{contactDamage, playerDeathType, knockBack, knockBackForce};
        CreatureEncounters::HurtPlayer(*hub, collision, thisTransform->Position(), damage, lastDamageTime);
    }
    // Comes after the contact damage, so a creature that is both harmful and edible hurts the
    // player before it is eaten.
    if (edible) {
        CreatureHubLinks::DiscoverLifeformByName(*hub, LifeformName());
        CreatureEncounters::SpawnEffect("EatBigPrey_FX", thisTransform->Position(), kEatEffectLifetime);
        // A persistent creature is destroyed for good, the others go through Despawn.
        if (persistent)
            world().Destroy(&gameObject());
        else
            Despawn();
    }
    RespondToPlayerInteraction();
}

void Fish::RespondToPlayerInteraction() {
    if (passive || !prioritizePlayer || (aiState != AIState::idle && aiState != AIState::wandering)) return;
    // The target is set directly, so a touch provokes even a creature that is not hungry. Chase
    // enters its state before it senses, and DetectPreys then keeps a prioritised player within
    // reach without asking for hunger.
    targetedPrey = player;
    StartState("Chase");
}

std::string Fish::LifeformName() const {
    // A recorded name is used as it is, digits included. Otherwise an object called Ray12 is
    // reported as Ray.
    if (!lifeformName.empty()) return lifeformName;
    // Without a recorded name, the object's name without its variant digit.
    std::string name = gameObject().name;
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

void Fish::Despawn() {
    CreatureEncounters::Despawn(gameObject());
}
