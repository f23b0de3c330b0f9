/*
 * Drives a creature that wanders, hunts the player, clings to its hood and flees predators.
 * Decisions and movement are split: one routine per swimming state wakes at intervals, consults
 * the senses and sets `targetDirection`, `swimSpeed`, `move` and the turning damping, while Steer
 * turns these into force and tilt at each physics step. Contact with the player goes through
 * Latch, and from then on HoldOn places the body until Detach throws it off dizzy. Being swallowed
 * or eaten stops the routines and leads out of the cycle. Enabling computes the speeds and then
 * resets the leftovers of an earlier life before Idle starts.
 */
#include "game/InGame/AI/Parasite.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneDynamics.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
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

// The ticks are in seconds, but the stuck limits are counts of ticks, so their length depends on
// the state's own tick: 20 wander ticks span about 20 s, 200 chase ticks about 60 s, and the same
// 200 in Escape about 100 s.
constexpr float kIdleTick = 1.0f;
constexpr float kWanderTick = 1.0f;
constexpr float kChaseTick = 0.3f;
constexpr float kEscapeTick = 0.5f;
constexpr int kWanderStuckTicks = 20;
constexpr int kChaseStuckTicks = 200;
constexpr float kSwimFlowSpeed = 1.5f;
constexpr float kSpikeInterval = 0.5f;
constexpr float kSpikeLifetime = 5.0f;
constexpr float kDizzyEffectLifetime = 3.0f;
constexpr float kLeanDegrees = 80.0f;
constexpr float kAttachDistance = 1.2f;

}  // namespace

const char* Parasite::StateName(AIState state) {
    // There is no default case, so a compiler can warn when a new state lacks a name; a value
    // outside the enum falls through to "unknown".
    switch (state) {
        case AIState::idle:
            return "idle";
        case AIState::wandering:
            return "wandering";
        case AIState::chasing:
            return "chasing";
        case AIState::parasiting:
            return "parasiting";
        case AIState::dizzy:
            return "dizzy";
        case AIState::evading:
            return "evading";
        case AIState::leaving:
            return "leaving";
        case AIState::eaten:
            return "eaten";
        case AIState::dead:
            return "dead";
    }
    return "unknown";
}

void Parasite::OnWorldShift(engine::Vector3 offset) {
    // The breadcrumbs are world positions, so they must move with the world or the chase would
    // head for places that no longer match. The attach point needs no shift, being local to the
    // hood.
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

void Parasite::Reflect(engine::TypeBuilder<Parasite>& t) {
    t.Message("OnWorldShift", &Parasite::OnWorldShift);
    t.Field("debugMode", &Parasite::debugMode);
    t.Field("persistent", &Parasite::persistent);
    t.Field("wanderSpeed", &Parasite::wanderSpeed);
    t.Field("chaseSpeed", &Parasite::chaseSpeed);
    t.Field("scaleSpeed", &Parasite::scaleSpeed);
    t.Field("scaleSpeedPower", &Parasite::scaleSpeedPower);
    t.Field("scaleSpeedMethod", &Parasite::scaleSpeedMethod);
    t.Field("speedRandomness", &Parasite::speedRandomness);
    t.Field("directionSmoothTime", &Parasite::directionSmoothTime);
    t.Field("visionRange", &Parasite::visionRange);
    t.Field("predators", &Parasite::predators);
    t.Field("reversedEscape", &Parasite::reversedEscape);
    t.Field("contactHurts", &Parasite::contactHurts);
    t.Field("obstacleLayers", &Parasite::obstacleLayers);
    t.Field("blockerLayers", &Parasite::blockerLayers);
    t.Field("collisionDetectionDistance", &Parasite::collisionDetectionDistance);
    t.Field("DistanceNodeChange", &Parasite::DistanceNodeChange);
    t.Field("wallLayer", &Parasite::wallLayer);
    t.Field("fishBlockerLayer", &Parasite::fishBlockerLayer);
    t.Field("animationTransform", &Parasite::animationTransform);
    t.Field("minEulerX", &Parasite::minEulerX);
    t.Field("minEulerY", &Parasite::minEulerY);
    t.Field("maxEulerX", &Parasite::maxEulerX);
    t.Field("maxEulerY", &Parasite::maxEulerY);
    t.Field("eulerSmoothing", &Parasite::eulerSmoothing);
    t.Field("animator", &Parasite::animator);
    t.Field("thisAnimation", &Parasite::thisAnimation);
    t.Field("idleAnimationSpeed", &Parasite::idleAnimationSpeed);
    t.Field("wanderAnimationSpeed", &Parasite::wanderAnimationSpeed);
    t.Field("chaseAnimationSpeed", &Parasite::chaseAnimationSpeed);
    t.Field("tailPhysics", &Parasite::tailPhysics);
    t.Field("swimFlowEffect", &Parasite::swimFlowEffect);
    t.Field("parasitingEffect", &Parasite::parasitingEffect);
    t.Field("dizzyEffect", &Parasite::dizzyEffect);
    t.Field("stunEffect", &Parasite::stunEffect);
    t.Message("Detach", &Parasite::Detach);
    // StartState and StartRoutine look routines up by these names, so renaming one means changing
    // the strings at its callers too.
    t.Routine("Idle", &Parasite::Idle);
    t.Routine("Wander", &Parasite::Wander);
    t.Routine("Chase", &Parasite::Chase);
    t.Routine("Escape", &Parasite::Escape);
    t.Routine("RegainConsciousness", &Parasite::RegainConsciousness);
}

// --- life cycle ---

void Parasite::Awake() {
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    thisCollider2D = GetComponent<engine::Collider2D>();
    if (SceneObject* hub = world().FindWithTag("GameManager")) gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) {
        player = hub->Player;
        playerScript = hub->PlayerScript;
    }
    // Cached once for DetectPlayer. A later change of `visionRange` reaches DetectPredators, which
    // reads the field itself, but not this square.
    visionRangeSqr = visionRange * visionRange;
    usingMinEuler = minEulerX > 0.0f || minEulerY > 0.0f;
    usingAnimator = static_cast<bool>(animator);
    // The faster the chase is compared with wandering, the quicker the turns: a smoothing time of
    // 2 with chase speed 3 and wander speed 1.5 becomes 1. If either speed is not positive the
    // plain time is kept, which avoids a division by zero.
    chaseDirectionDamping = (chaseSpeed > 0.0f && wanderSpeed > 0.0f)
                                ? directionSmoothTime / (chaseSpeed / wanderSpeed)
                                : directionSmoothTime;
    if (engine::Collider2D* collider = thisCollider2D.Get()) {
        // The probing circle is a little slimmer than the body: half-extents of 0.5 and 0.3 give a
        // radius of 0.4. It is measured here once, so later scaling does not change it.
        Vector3 e = collider->bounds().extents;
        circlecastRadius = 0.8f * std::max(e.x, e.y);
    } else {
        circlecastRadius = 0.5f;
    }
    hasPredators = gameObject().layer != kNoPredatorsLayer;
    tilt_ = {minEulerX, minEulerY, maxEulerX, maxEulerY, usingMinEuler};
    scan_.reserve(16);
    detectedPredators.reserve(8);
    safeDirections.reserve(8);
    Deeplume::AI::RegisterTally<Parasite>(gameManager.Get(), "Parasite", "activeParasites");
}

void Parasite::Start() {
    // The tail bones need their reference object only once, so the flag makes a repeated Start do
    // nothing.
    if (!firstActivation_) return;
    firstActivation_ = false;
    for (const auto& bone : tailPhysics) {
        if (!bone) continue;
        bone->SetReferenceObject(player.Get());
        bone->distantDisable = true;
    }
}

void Parasite::OnEnable() {
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::JoinFauna(*hub, gameObject());
    // Speeds come first, because ResetStates ends by starting Idle, which can pass on to Wander,
    // Chase or Escape, and these read the instance speeds.
    SetSpeeds();
    ResetStates();
}

void Parasite::OnDisable() {
    // A parasite returned to its pool always leaves the hub's list, even while the application pauses.
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::LeaveFauna(*hub, gameObject());
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    // A shrink still running would go on changing the scale of a parasite that has been taken out
    // of play.
    eatenAnim.Kill();
    eatenAnim = {};
    StopAllRoutines();
    states_.Reset();
    aiState = AIState::idle;
}

void Parasite::SetSpeeds() {
    // Each enabling starts again from the configured values, so the factors below do not pile up
    // when the object is reused.
    instanceWanderSpeed = wanderSpeed;
    instanceChaseSpeed = chaseSpeed;
    instanceWanderAnimationSpeed = wanderAnimationSpeed;
    instanceChaseAnimationSpeed = chaseAnimationSpeed;
    if (scaleSpeed) {
        float s = thisTransform->LocalScale().x;
        // Smaller parasites swim faster: a size below 1 gives a base between 1 and 2.
        if (scaleSpeedMethod == ScaleSpeedMethod::smallerFaster) s = s < 1.0f ? std::fabs(s) + 1.0f : 1.0f;
        // With smallerFaster, a size of 0.6 gives a base of 1.6, and a power of 2 makes that 2.56,
        // while sizes of 1 and above keep factor 1. With another method the size itself is the
        // base.
        scaleSpeedFactor = std::pow(s, scaleSpeedPower);
        instanceWanderSpeed *= scaleSpeedFactor;
        instanceChaseSpeed *= scaleSpeedFactor;
        instanceWanderAnimationSpeed *= scaleSpeedFactor;
        instanceChaseAnimationSpeed *= scaleSpeedFactor;
    }
    if (speedRandomness > 0.01f) {
        // One draw serves all four values, so the animation stays in step with the swimming. A
        // randomness of 0.2 puts each value between 0.8 and 1.2 times its base.
        float r = engine::Random::Range(-speedRandomness, speedRandomness);
        thisParasiteSpeedRandomness = r;
        for (float* v : {&instanceWanderSpeed, &instanceChaseSpeed, &instanceWanderAnimationSpeed,
                         &instanceChaseAnimationSpeed})
            *v += r * *v;
    }
}

void Parasite::ResetStates() {
    // An earlier life may have ended while clinging, dizzy or swallowed, so the collider, the
    // simulation and the gravity that those states alter are put back here.
    move = false;
    if (SceneObject* model = animationTransform.Get())
        model->transform.SetLocalRotation(engine::Quaternion::identity());
    if (engine::Collider2D* c = thisCollider2D.Get()) c->SetEnabled(true);
    if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) {
        body->SetSimulated(true);
        body->SetGravityScale(0.0f);
    }
    if (animator)
        animator->Play("Swim");
    else if (thisAnimation)
        thisAnimation->Play("swim");
    detectedPredators.clear();
    Follownodes.clear();
    playerHood = {};
    predatorMouth = {};
    swallowedStepped_ = false;
    // With the last hit at time 0, the first contact can hurt as soon as the game clock has passed
    // the spike interval.
    if (contactHurts) lastDamageTime = 0.0f;
    smoothDirection = engine::Random::InsideUnitCircle().Normalized();
    // A draw at the very centre of the circle has no direction, and the steering needs a heading
    // to start from.
    if (smoothDirection.SqrMagnitude() == 0.0f) smoothDirection = Vector2::right();
    if (SceneObject* model = animationTransform.Get())
        smoothedEuler = model->transform.LocalEulerAngles();
    else
        smoothedEuler = {};
    eulerVelocity = {};
    directionVelocity = {};
    trueVelocity = 0.0f;
    UTools::EmitParticles(swimFlowEffect.Get(), false);
    UTools::EmitParticles(parasitingEffect.Get(), false);
    UTools::EmitParticles(stunEffect.Get(), false);
    // This comes last, so that Idle finds every field above already reset.
    StartState("Idle");
}

// --- the state mechanism ---

void Parasite::StartState(const char* routineName) {
    // A state routine that calls this returns right after, so that the old loop does not run on
    // beside the new one.
    states_.Start(*this, routineName);
}

void Parasite::EnterState(AIState state, const char* word) {
    // The state loops test `aiState` after each wait, so changing it from elsewhere, as Latch
    // does, is enough to end them at their next tick.
    aiState = state;
    DebugLog(word);
}

void Parasite::Abandon() {
    // Does nothing when already idle, so that calling it again does not restart the routine.
    if (aiState != AIState::idle) StartState("Idle");
}

void Parasite::DebugLog(const char* line) const {
    if (debugMode) engine::Log::Info(gameObject().name + ": " + line);
}

void Parasite::PlaySwim(float fade, float speed) {
    if (engine::Animation* a = thisAnimation.Get()) {
        // A fade of 0 leaves the current clip alone and changes only its speed. A swim clip that
        // is already playing is not blended in again.
        if (fade > 0.0f && !a->IsPlaying("swim")) a->CrossFade("swim", fade);
        a->SetSpeed("swim", speed);
    }
}

// --- states ---

engine::Routine Parasite::Idle() {
    EnterState(AIState::idle, "Idling");
    // With `move` off, Steer adds no force, so an idling parasite only drifts with the speed it
    // has left.
    swimSpeed = 0.0f;
    move = false;
    currentDirectionDamping = 1.0f;
    PlaySwim(0.5f, idleAnimationSpeed);
    while (aiState == AIState::idle) {
        // Predators are checked before the player here and in the other swimming states, so
        // fleeing wins when both are near.
        if (DetectPredators()) {
            StartState("Escape");
            co_return;
        }
        if (DetectPlayer()) {
            StartState("Chase");
            co_return;
        }
        // Success leaves the chosen heading in `targetDirection`, which Wander swims along from
        // its first tick. With no free direction the parasite stays idle and tries again a second
        // later.
        if (PickWanderDirection() && aiState != AIState::wandering) {
            StartState("Wander");
            co_return;
        }
        co_await engine::Seconds(kIdleTick);
    }
}

engine::Routine Parasite::Wander() {
    EnterState(AIState::wandering, "Wandering");
    swimSpeed = instanceWanderSpeed;
    currentDirectionDamping = directionSmoothTime;
    move = true;
    StuckCounter stuckTicks;
    PlaySwim(0.0f, instanceWanderAnimationSpeed);
    // The heading is kept for 3 to 10 s unless something lies ahead; WanderTick gets the same two
    // bounds for renewing the deadline.
    wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 10.0f);
    while (aiState == AIState::wandering) {
        if (DetectPredators()) {
            DebugLog("predator detected");
            StartState("Escape");
            co_return;
        }
        if (DetectPlayer()) {
            DebugLog("prey detected");
            StartState("Chase");
            co_return;
        }
        // Wander supplies the obstacle probe, the deadline and the means to pick a new heading.
        // BoxedIn is the one result that ends the state here.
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

engine::Routine Parasite::Chase() {
    EnterState(AIState::chasing, "Chasing");
    move = true;
    swimSpeed = instanceChaseSpeed;
    currentDirectionDamping = chaseDirectionDamping;
    StuckCounter stuckTicks;
    PlaySwim(0.5f, instanceChaseAnimationSpeed);
    while (aiState == AIState::chasing) {
        GameManager* hub = gameManager.Get();
        if (hub && hub->gameOver) {
            Abandon();
            co_return;
        }
        if (DetectPredators()) {
            StartState("Escape");
            co_return;
        }
        // Besides deciding whether to go on, this refreshes `playerDetected`, which FindPath reads
        // at the physics steps between two ticks.
        if (!DetectPlayer()) {
            Abandon();
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            Abandon();
            co_return;
        }
        co_await engine::Seconds(kChaseTick);
    }
}

engine::Routine Parasite::Escape() {
    EnterState(AIState::evading, "Evading");
    move = true;
    swimSpeed = instanceChaseSpeed;
    PlaySwim(0.0f, instanceChaseAnimationSpeed);
    currentDirectionDamping = chaseDirectionDamping;
    StuckCounter stuckTicks;
    while (aiState == AIState::evading) {
        GameManager* hub = gameManager.Get();
        if (hub && hub->gameOver) {
            Abandon();
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            Abandon();
            co_return;
        }
        // This must run before the closest predator is sought, since it refills the list that
        // search goes through.
        if (!DetectPredators()) {
            Abandon();
            co_return;
        }
        SceneObject* predator = GetClosestDetectedPredator();
        if (!predator) {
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
        auto outcome = CreaturePursuit::EscapeStep(in, targetDirection, safeEscapeDirection, safeDirections);
        // Cornered stops the thrust but not the state, so the next tick looks for a way out again.
        // Detour must therefore restore the speed and the animation; for other outcomes they stay
        // as they were.
        if (outcome == CreaturePursuit::EscapeOutcome::Cornered) {
            swimSpeed = 0.0f;
            PlaySwim(0.0f, idleAnimationSpeed);
        } else if (outcome == CreaturePursuit::EscapeOutcome::Detour) {
            swimSpeed = instanceChaseSpeed;
            PlaySwim(0.0f, instanceChaseAnimationSpeed);
        }
        co_await engine::Seconds(kEscapeTick);
    }
}

engine::Routine Parasite::RegainConsciousness() {
    co_await engine::Seconds(engine::Random::Range(4.0f, 6.0f));
    GameManager* hub = gameManager.Get();
    // The state may have changed during the wait, so only a parasite that is still dizzy recovers.
    // After game over it stays dizzy.
    if (aiState != AIState::dizzy || (hub && hub->gameOver)) co_return;
    // Detach gave the body weight so that it would sink; swimming needs it weightless again.
    if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) body->SetGravityScale(0.0f);
    StartState("Idle");
}

// --- senses ---

bool Parasite::DetectPlayer() {
    // Cleared first, so that an early return cannot leave an old sighting for FindPath to act on.
    playerDetected = false;
    GameManager* hub = gameManager.Get();
    if ((hub && hub->gameOver) || !player) return false;
    Vector3 own = thisTransform->Position();
    Vector3 target = player->transform.Position();
    // Comparing squares avoids a root: a range of 5 is tested against 25. The distance test comes
    // first, so the cast is made only for a player who is near enough.
    playerDetected = (target - own).SqrMagnitude() < visionRangeSqr && !FatLineCast2D(own, target, wallLayer);
    return playerDetected;
}

bool Parasite::DetectPredators() {
    GameManager* hub = gameManager.Get();
    if (!hasPredators || (hub && hub->gameOver)) return false;
    // The scan buffer and the result list are members, so their storage is reused from tick to
    // tick. When the scan is skipped above, the list keeps its old content, so it is meaningful
    // only after a true result.
    totalNearbyPredators =
        CreatureSenses::SeeAround(thisTransform->Position(), visionRange, predators, wallLayer,
                                  circlecastRadius, gameObject(), scan_, detectedPredators);
    totalDetectedPredators = static_cast<int>(detectedPredators.size());
    return totalDetectedPredators > 0;
}

SceneObject* Parasite::GetClosestDetectedPredator() const {
    return CreatureSenses::ClosestTarget(detectedPredators, thisTransform->Position());
}

bool Parasite::FatLineCast2D(Vector3 from, Vector3 to, int mask) const {
    return CreatureSenses::FatLineCast2D(from, to, mask, circlecastRadius);
}

bool Parasite::FatRaycast(Vector2 direction, int mask) const {
    return CreatureSenses::FatRaycast(thisTransform->Position().xy(), direction, targetDirection, mask,
                                      circlecastRadius, collisionDetectionDistance);
}

bool Parasite::PickWanderDirection() {
    return CreatureSenses::PickWanderDirection(thisTransform->Position().xy(), targetDirection,
                                               obstacleLayers, circlecastRadius, collisionDetectionDistance);
}

void Parasite::FindPath() {
    // Sight is renewed only at each Chase tick, so this test acts on the latest tick's answer;
    // losing the player ends the chase.
    if (!playerDetected || !player) {
        Abandon();
        return;
    }
    Deeplume::AI::PursuitInput in;
    in.position = thisTransform->Position();
    Vector3 target = player->transform.Position();
    // The target is flattened to depth 0, leaving the pursuit to work in the plane.
    in.targetPosition = {target.x, target.y, 0.0f};
    in.targetIsPlayer = true;
    // The jellyfish is its only prey: breadcrumbs are laid whenever a wall hides it.
    in.prioritizePlayer = true;
    in.obstacleLayers = obstacleLayers;
    in.blockerLayers = blockerLayers;
    in.fishBlockerLayer = fishBlockerLayer;
    in.castRadius = circlecastRadius;
    in.distanceNodeChange = DistanceNodeChange;
    // On success the new heading is in `targetDirection`, which Steer uses later in the same step.
    if (!CreaturePursuit::FindPath(in, Follownodes, targetDirection)) Abandon();
}

// --- steering ---

void Parasite::FixedUpdate() {
    Steer(engine::Time::fixedDeltaTime());
}

void Parasite::Steer(float dt) {
    // The state-specific part runs first, because it may change the heading or the state that the
    // steering below reads.
    if (aiState == AIState::eaten) {
        if (!swallowedStepped_) {
            swallowedStepped_ = true;
            move = false;
            DebugLog("Eaten");
        }
        if (CreatureEncounters::RideJaw(*thisTransform, predatorMouth, predatorMouthOffset) ==
            CreatureEncounters::RideOutcome::Swallowed) {
            Despawn();
            // Nothing below may run once the parasite has been despawned.
            return;
        }
    } else if (aiState == AIState::parasiting) {
        if (playerHood) HoldOn(dt);
    } else if (aiState == AIState::chasing) {
        FindPath();
    }
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    if (!body) return;
    curRigidbodyVelocity = body->velocity();
    trueVelocity = CreatureSteering::TrueVelocity(curRigidbodyVelocity);
    UTools::EmitParticles(swimFlowEffect.Get(), trueVelocity > kSwimFlowSpeed);
    // Speed and bubbles are updated even for a parasite that does not swim; only the turning and
    // the thrust are skipped.
    if (!move) return;
    float k = 1.0f + 0.5f * trueVelocity;
    smoothDirection = CreatureSteering::SmoothDirection(smoothDirection, targetDirection, directionVelocity,
                                                        currentDirectionDamping, dt);
    // A reversed escape tilts the model against the heading while the force still follows it, so
    // the parasite flees backwards. Fleeing along (1, 0) at speed 2 gives k = 2, and once settled
    // the yaw is -1 * -40 * 2 = 80 degrees.
    if (reversedEscape && aiState == AIState::evading) {
        reversedSmoothDirection =
            CreatureSteering::SmoothDamp(reversedSmoothDirection, -targetDirection, reversedDirectionVelocity,
                                         currentDirectionDamping, CreatureSteering::kMaxDirectionSpeed, dt);
        animatedEuler = {reversedSmoothDirection.y * 30.0f * k, reversedSmoothDirection.x * -40.0f * k, 0.0f};
    } else {
        animatedEuler = CreatureSteering::TiltTarget(smoothDirection, trueVelocity, tilt_);
    }
    smoothedEuler = CreatureSteering::SmoothDamp(smoothedEuler, animatedEuler, eulerVelocity, eulerSmoothing,
                                                 engine::Physics2D::kInfinity, dt);
    if (SceneObject* model = animationTransform.Get()) model->transform.SetLocalEulerAngles(smoothedEuler);
    // The force follows the smoothed direction rather than the target, so a new heading bends the
    // path gradually instead of snapping it.
    body->AddForce(smoothDirection * swimSpeed);
    // The stroke follows the real speed within limits: a speed of 1 plays at 1.3, anything below
    // about 0.38 at 0.5 and anything above about 1.54 at 2.
    if (animator) animator->speed = engine::Mathf::Clamp(trueVelocity * 1.3f, 0.5f, 2.0f);
}

void Parasite::HoldOn(float dt) {
    engine::Transform& hood = playerHood->transform;
    // The body is out of the simulation while clinging, so its place is set from the hood at each
    // physics step. Steer checks the hood before calling this.
    thisTransform->SetPosition(hood.TransformPoint(attachPoint));
    Vector3 toHood = (hood.Position() - thisTransform->Position()).Normalized();
    targetDirection = toHood.xy();
    // The model leans toward the hood by up to 80 degrees: to the right of it the direction is
    // (-1, 0) and the yaw becomes 80, above it the direction is (0, -1) and the pitch becomes -80.
    Vector3 lean{targetDirection.y * kLeanDegrees, targetDirection.x * -kLeanDegrees, 0.0f};
    smoothedEuler = CreatureSteering::SmoothDamp(smoothedEuler, lean, eulerVelocity, eulerSmoothing,
                                                 engine::Physics2D::kInfinity, dt);
    if (SceneObject* model = animationTransform.Get()) model->transform.SetLocalEulerAngles(smoothedEuler);
}

// --- encounters ---

void Parasite::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameManager* hub = gameManager.Get();
    // A dizzy parasite cannot grab hold again until it has recovered, and no contact counts while
    // the game is not being played.
    if (!hub || !hub->playing || aiState == AIState::dizzy || aiState == AIState::dead) return;
    if (!collision.collider().CompareTag("Player")) return;
    Latch(collision);
}

void Parasite::Latch(const engine::Collision2D& collision) {
    float now = engine::Time::time();
    // The sting is independent of clinging, so a touch from any side can cause it, but no more
    // than once per half second.
    if (contactHurts && now - lastDamageTime > kSpikeInterval) {
        lastDamageTime = now;
        Vector2 point = collision.point();
        CreatureEncounters::SpawnEffect("FX_SpikeDamage", {point.x, point.y, 0.0f}, kSpikeLifetime);
    }
    if (aiState == AIState::parasiting) return;
    Vector3 own = thisTransform->Position();
    Vector2 toPlayer = ((player ? player->transform.Position() : own).xy() - own.xy()).Normalized();
    // For unit vectors the dot product is the cosine between heading and player: 1 head-on, 0
    // sideways, -1 when the player is behind. Only a parasite facing the player closely enough
    // takes hold.
    if (Vector2::Dot(toPlayer, smoothDirection.Normalized()) > kLatchFacing) {
        Jelly* jelly = playerScript.Get();
        playerHood = jelly ? jelly->hoodTransform : engine::Ref<SceneObject>{};
        // Leaving here changes nothing yet. Past this point `jelly` cannot be null, since the hood
        // was taken from it.
        if (!playerHood) return;
        move = false;
        // Collider and simulation go off so that the physics neither pushes the two apart nor
        // fights HoldOn over the position.
        if (engine::Collider2D* c = thisCollider2D.Get()) c->SetEnabled(false);
        if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) body->SetSimulated(false);
        float radius = jelly->thisCircleCollider2D ? jelly->thisCircleCollider2D->radius() : 0.5f;
        // The point is kept in the hood's local space, so it turns and moves with the hood. Only
        // the direction of contact counts: a radius of 0.5 puts it 0.6 local units from the hood's
        // origin.
        attachPoint =
            playerHood->transform.InverseTransformPoint(own).Normalized() * (radius * kAttachDistance);
        swimSpeed = 0.0f;
        aiState = AIState::parasiting;
        DebugLog("Parasiting");
        if (engine::Animation* a = thisAnimation.Get()) a->Stop();
        jelly->AddParasite(&gameObject(), attachPoint, thisTransform->LocalScale());
        UTools::EmitParticles(parasitingEffect.Get(), true);
    } else if (aiState == AIState::idle || aiState == AIState::wandering) {
        StartState("Chase");
    }
}

void Parasite::Detach(bool isGameReset) {
    // A second call while dizzy would push the body again and restart the recovery wait.
    if (aiState == AIState::dizzy) return;
    aiState = AIState::dizzy;
    DebugLog("Dizzy");
    if (engine::Collider2D* c = thisCollider2D.Get()) c->SetEnabled(true);
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    if (body) {
        // The body must be simulated again before the push below can move it.
        body->SetSimulated(true);
        body->SetGravityScale(kDizzyGravity);
    }
    move = false;
    playerHood = {};
    if (engine::Animation* a = thisAnimation.Get()) {
        a->Play("swim");
        a->SetSpeed("swim", idleAnimationSpeed);
    }
    // Old routines stop before the recovery is started, or it would be stopped along with them.
    StopAllRoutines();
    states_.Reset();
    // On a game reset there is no push, effect or recovery; the parasite stays dizzy until
    // ResetStates runs at its next enabling.
    if (isGameReset) return;
    if (body && player) {
        Vector2 away = (thisTransform->Position().xy() - player->transform.Position().xy()).Normalized();
        body->AddForce(away * kDetachPush);
    }
    if (!dizzyEffect.empty())
        CreatureEncounters::SpawnEffect(dizzyEffect, thisTransform->Position(), kDizzyEffectLifetime);
    StartRoutine("RegainConsciousness");
    UTools::EmitParticles(parasitingEffect.Get(), false);
}

void Parasite::OnTriggerEnter2D(engine::Collider2D& other) {
    // A mouth touched again must not count the swallowing, or its achievement, twice.
    if (aiState == AIState::eaten || aiState == AIState::dead) return;
    if (CreatureEncounters::IsSwallowingMouth(other)) GetEatenByGiantMonster(other.transform());
}

void Parasite::GetEatenByGiantMonster(engine::Transform& mouth) {
    Monster* monster = CreatureEncounters::FindMonster(mouth);
    // Without a Monster behind the mouth nothing has changed yet, and the parasite goes on as
    // before.
    if (!monster) return;
    aiState = AIState::eaten;
    DebugLog("Getting eaten by giant monster");
    StopAllRoutines();
    AchievementManager::IncrementAchievementById(AchievementsIds::foodChain(), 1);
    SceneObject* model = animationTransform.Get();
    // Makes the next physics step count as the first one swallowed, when Steer turns off swimming.
    swallowedStepped_ = false;
    // Seize supplies the mouth and the offset that RideJaw uses at each later step. If it fails
    // there is nothing to ride, so the parasite goes at once.
    if (!CreatureEncounters::Seize(*monster, *thisTransform, model ? &model->transform : nullptr,
                                   predatorMouth, predatorMouthOffset))
        Despawn();
}

void Parasite::GetEaten(engine::Transform*) {
    // The dead state makes later collisions and mouth triggers return early while the body
    // shrinks. The tween is held in `eatenAnim` so that OnDisable can end it.
    aiState = AIState::dead;
    DebugLog("Dead");
    move = false;
    StopAllRoutines();
    CreatureEncounters::ShrinkAway(*this, eatenAnim);
}

void Parasite::Despawn() {
    CreatureEncounters::Despawn(gameObject());
}
