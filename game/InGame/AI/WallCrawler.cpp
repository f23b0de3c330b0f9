/*
 * Runs a wall creature as a state machine split between timed routines and the physics step.
 * Routines, scanners and contact callbacks write `aiState`, while Steer refreshes the sight data,
 * works out the heading and pushes the body. `move` records whether the creature is under way, so
 * Steer can tell a state newly entered from one already running. A change that Steer cannot detect
 * this way has to be started with Begin by the code that makes it.
 */
#include "game/InGame/AI/WallCrawler.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/CreatureSenses.h"
#include "game/InGame/AI/CreatureTally.h"
#include "game/InGame/AI/CreatureSteering.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/GameManager.h"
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

// Tick counts become seconds through their tick length: 20 wander ticks of 0.1 s are about two
// seconds, 200 chase ticks of 0.05 s about ten, and 6 give-up ticks of 1 s about six.
constexpr float kWanderTick = 0.1f;
constexpr float kChaseTick = 0.05f;
constexpr float kEvadeTick = 0.05f;
constexpr float kGiveUpTick = 1.0f;
constexpr int kGiveUpTicks = 6;
constexpr float kLeaveTime = 2.0f;
constexpr float kPredatorScanTick = 0.8f;
constexpr float kPredatorScanRadius = 10.0f;
constexpr float kPreyScanTick = 1.0f;
constexpr float kPreyScanRadius = 5.0f;
constexpr int kWanderStuckTicks = 20;
constexpr int kChaseStuckTicks = 200;
// Compared with squared distances: 3 is about 1.7 units, and the 20 below about 4.5 units.
constexpr float kChaseStuckDistSqr = 3.0f;
constexpr float kEvadeGoneDistSqr = 20.0f;
constexpr float kWanderRay = 1.5f;
constexpr float kProbeLength = 1.0f;
constexpr float kSwimFlowSpeed = 1.5f;
constexpr float kChaseSmoothFactor = 0.3f;

}  // namespace

const char* WallCrawler::StateName(AIState state) {
    switch (state) {
        case AIState::idle:
            return "idle";
        case AIState::wandering:
            return "wandering";
        case AIState::chasing:
            return "chasing";
        case AIState::attacking:
            return "attacking";
        case AIState::evading:
            return "evading";
        case AIState::stuck:
            return "stuck";
        case AIState::leaving:
            return "leaving";
        case AIState::eaten:
            return "eaten";
        case AIState::dead:
            return "dead";
    }
    // Reached only by a number outside the enum, since each enumerator returns above.
    return "unknown";
}

void WallCrawler::OnWorldShift(engine::Vector3 offset) {
    // The trail holds world positions kept from step to step, so a shift would leave it behind;
    // `curPlayerPos` needs no shift because Situation reads it again before FindPath uses it.
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

void WallCrawler::Reflect(engine::TypeBuilder<WallCrawler>& t) {
    t.Message("OnWorldShift", &WallCrawler::OnWorldShift);
    t.Field("debugMode", &WallCrawler::debugMode);
    t.Field("passive", &WallCrawler::passive);
    t.Field("bodyHalf", &WallCrawler::bodyHalf);
    t.Field("wanderCastDistance", &WallCrawler::wanderCastDistance);
    t.Field("directionSmoothTime", &WallCrawler::directionSmoothTime);
    t.Field("rotationSpeed", &WallCrawler::rotationSpeed);
    t.Field("wanderSpeed", &WallCrawler::wanderSpeed);
    t.Field("chaseSpeed", &WallCrawler::chaseSpeed);
    t.Field("mouthCollider", &WallCrawler::mouthCollider);
    t.Field("visionRange", &WallCrawler::visionRange);
    t.Field("attackDistance", &WallCrawler::attackDistance);
    t.Field("minTimeBetweenAttacks", &WallCrawler::minTimeBetweenAttacks);
    t.Field("maxTimeBetweenAttacks", &WallCrawler::maxTimeBetweenAttacks);
    t.Field("predators", &WallCrawler::predators);
    t.Field("preys", &WallCrawler::preys);
    t.Field("obstacleLayers", &WallCrawler::obstacleLayers);
    t.Field("contactHurts", &WallCrawler::contactHurts);
    t.Field("contactDamage", &WallCrawler::contactDamage);
    t.Field("knockBack", &WallCrawler::knockBack);
    t.Field("knockBackForce", &WallCrawler::knockBackForce);
    t.Field("DistanceNodeChange", &WallCrawler::DistanceNodeChange);
    t.Field("animator", &WallCrawler::animator);
    t.Field("thisAnimation", &WallCrawler::thisAnimation);
    t.Field("swimFlowEffect", &WallCrawler::swimFlowEffect);
    // Begin and StartRoutine find routines by these strings, so a rename here has to be matched at
    // their call sites.
    t.Routine("Idle", &WallCrawler::Idle);
    t.Routine("Wander", &WallCrawler::Wander);
    t.Routine("Chase", &WallCrawler::Chase);
    t.Routine("Attack", &WallCrawler::Attack);
    t.Routine("Evade", &WallCrawler::Evade);
    t.Routine("GiveUp", &WallCrawler::GiveUp);
    t.Routine("Leave", &WallCrawler::Leave);
    t.Routine("ScanForPredators", &WallCrawler::ScanForPredators);
    t.Routine("ScanForPreys", &WallCrawler::ScanForPreys);
}

// --- life cycle ---

void WallCrawler::Awake() {
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (SceneObject* hub = world().FindWithTag("GameManager")) gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    // Worked out once, so a later change to `visionRange` does not reach the sight tests. A range
    // of 3 gives 9.
    visionRangeSqr = visionRange * visionRange;
    usingAnimator = static_cast<bool>(animator);
    scan_.reserve(16);
    Deeplume::AI::RegisterTally<WallCrawler>(gameManager.Get(), "WallCrawler", "activeCrawlers");
}

void WallCrawler::OnEnable() {
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::JoinFauna(*hub, gameObject());
    // False matches idle: Steer then sees the first change to wandering or chasing as new and
    // starts its routine.
    move = false;
    if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) body->SetRotation(0.0f);
    thisTransform->SetRotation(engine::Quaternion::identity());
    aiState = AIState::idle;
    Follownodes.clear();
    detectedPredator = {};
    predatorMouth = {};
    swallowedStepped_ = false;
    // Started by hand, because Steer starts Idle only when it finds `move` still true.
    Begin("Idle");
    if (gameObject().layer != kNoPredatorsLayer) StartRoutine("ScanForPredators");
    // A passive crawler also fails NoticesPlayer and the touch test, so none of the three ways
    // into a chase from rest is open to it.
    if (!passive) StartRoutine("ScanForPreys");
    UTools::EmitParticles(swimFlowEffect.Get(), false);
    Vector2 d = engine::Random::InsideUnitCircle();
    // The field-of-view test and the wander ray need a heading before any steering has happened. A
    // draw too near the centre to normalise gives a zero heading instead.
    smoothDirection = d.Magnitude() > 0.00001f ? d.Normalized() : Vector2{};
    trueVelocity = 0.0f;
    directionVelocity = {};
    if (animator)
        animator->Play("Swim");
    else if (thisAnimation)
        thisAnimation->Play("swim");
    // Being eaten stops Attack even in the middle of a bite, which can leave the mouth switched on
    // from the previous life.
    if (mouthCollider) mouthCollider->SetActive(false);
}

void WallCrawler::OnDisable() {
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::LeaveFauna(*hub, gameObject());
}

// --- the state mechanism ---

void WallCrawler::Begin(const char* routineName) {
    // A state started by a tick or a scanner is not started a second time when the physics step sees
    // the change: one routine per state.
    if (isActiveAndEnabled() && !IsRoutineRunning(routineName)) StartRoutine(std::string_view(routineName));
}

void WallCrawler::DebugLog(const char* line) const {
    if (debugMode) engine::Log::Info(gameObject().name + ": " + line);
}

float WallCrawler::SightRangeSqr(int difficulty) const {
    // With a squared range of 9, difficulty 20 gives 9 + 2 = 11, and 90 or more gives the ceiling
    // of 18. A negative difficulty adds nothing.
    return visionRangeSqr +
           engine::Mathf::Clamp(static_cast<float>(difficulty) / 10.0f, 0.0f, visionRangeSqr);
}

bool WallCrawler::NoticesPlayer() const {
    GameManager* hub = gameManager.Get();
    // Distance, angle and visibility are those of the last Situation call, so a routine judges by
    // the latest physics step, not by the present instant.
    if (passive || !hub || !hub->playing || !TargetVisible) return false;
    float range = SightRangeSqr(hub->Difficulty);
    // At a squared range of 11, a player ahead is noticed below 11 and one behind only below 5.5.
    // Ahead means the half plane in front of `smoothDirection`.
    return (curDistSqr < range && targetToFOV > 0.0f) || curDistSqr < range * 0.5f;
}

float WallCrawler::GiveUpDistSqr(int difficulty) {
    // Difficulty 10 gives 60, about 7.7 units; from 150 upwards the limit stays at 340.
    return 40.0f + engine::Mathf::Clamp(2.0f * static_cast<float>(difficulty), 0.0f, 300.0f);
}

bool WallCrawler::PickWanderDirection() {
    // The choice takes effect through `targetDirection`, which Steer follows. Callers treat false
    // as no free way and stay in or return to idle.
    return CreatureSenses::PickFreeDirection(thisTransform->Position().xy(), targetDirection, obstacleLayers,
                                             bodyHalf, wanderCastDistance);
}

// --- states ---

engine::Routine WallCrawler::Idle() {
    additionalSmoothFactor = 1.0f;
    walkSpeed = wanderSpeed;
    while (aiState == AIState::idle) {
        // Noticing the player comes before wandering, so a free direction never hides a target in
        // sight.
        if (NoticesPlayer())
            aiState = AIState::chasing;
        else if (PickWanderDirection())
            aiState = AIState::wandering;
        // No Begin is needed here: `move` is false while resting, so the next physics step starts
        // Wander or Chase itself.
        if (aiState != AIState::idle) co_return;
        co_await engine::Seconds(engine::Random::Range(0.1f, 2.0f));
    }
}

engine::Routine WallCrawler::Wander() {
    additionalSmoothFactor = 1.0f;
    walkSpeed = wanderSpeed;
    StuckCounter stuckTicks;
    // The heading is kept for three to six seconds at most, even with nothing in the way.
    wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 6.0f);
    while (aiState == AIState::wandering) {
        if (NoticesPlayer()) {
            aiState = AIState::chasing;
            // `move` is already true while wandering, so Steer would not take the chase for a new
            // state and would not start its routine.
            Begin("Chase");
            co_return;
        }
        // The ray follows the smoothed heading, the way the body is really being pushed, not the
        // direction it has just been told to take.
        if (engine::Physics2D::Raycast(thisTransform->Position().xy(), smoothDirection, kWanderRay,
                                       obstacleLayers) ||
            engine::Time::time() > wanderDirectionTimeOut) {
            if (!PickWanderDirection()) {
                aiState = AIState::idle;
                // Clearing `move` together with starting Idle leaves Steer's idle branch nothing
                // to do.
                move = false;
                DebugLog("Idling");
                Begin("Idle");
                co_return;
            }
            wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 6.0f);
            DebugLog("Changing direction");
        }
        if (stuckTicks.Tick(trueVelocity, kWanderStuckTicks)) {
            DebugLog("Stuck... trying other direction");
            // Only the state is set on failure; `move` stays true, which makes Steer start Idle on
            // its next step.
            if (!PickWanderDirection()) aiState = AIState::idle;
            // Gives the new direction a full count of slow ticks before it is judged stuck as
            // well.
            stuckTicks.Reset();
        }
        co_await engine::Seconds(kWanderTick);
    }
}

engine::Routine WallCrawler::Chase() {
    DebugLog("Chasing");
    StuckCounter stuckTicks;
    // Shortens the smoothing of the heading: a `directionSmoothTime` of 0.1 s becomes 0.03 s, so
    // the crawler follows turns of its target more closely.
    additionalSmoothFactor = kChaseSmoothFactor;
    walkSpeed = chaseSpeed;
    while (aiState == AIState::chasing) {
        GameManager* hub = gameManager.Get();
        if (hub && hub->gameOver) {
            // As with the other exits to idle below, `move` stays true so that Steer starts the
            // Idle routine.
            aiState = AIState::idle;
            co_return;
        }
        // Only slow ticks close to the jellyfish count: pinned against it, not merely crawling.
        float speed = curDistSqr < kChaseStuckDistSqr ? trueVelocity : StuckCounter::kSlowSpeed;
        if (stuckTicks.Tick(speed, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            aiState = AIState::idle;
            co_return;
        }
        // `attackDistance` is held against a squared distance, so 4 reaches 2 units.
        // `lastAttackTime` is the moment from which the next bite is allowed, and within about 1.2
        // units the bite ignores it.
        if ((curDistSqr < attackDistance && engine::Time::time() > lastAttackTime) ||
            curDistSqr < kCloseBiteDistSqr) {
            aiState = AIState::attacking;
            // Steer starts no routine for attacking, so without this call the state would have
            // nothing to end it.
            Begin("Attack");
            co_return;
        }
        // Without a game manager the difficulty counts as 0, which makes the limit 40.
        if (curDistSqr > GiveUpDistSqr(hub ? hub->Difficulty : 0)) {
            aiState = AIState::idle;
            co_return;
        }
        co_await engine::Seconds(kChaseTick);
    }
}

engine::Routine WallCrawler::Attack() {
    // Stores a future time: a bite at 10 s with bounds of 1 and 2 allows the next one between 11
    // and 12 s.
    lastAttackTime =
        engine::Time::time() + engine::Random::Range(minTimeBetweenAttacks, maxTimeBetweenAttacks);
    if (animator) animator->speed = 1.0f;
    DebugLog("Attacking");
    if (animator) {
        animator->CrossFadeInFixedTime(secondAttack ? "Attack2" : "Attack1", 0.1f);
    } else if (engine::Animation* a = thisAnimation.Get()) {
        a->CrossFade(secondAttack ? "attack2" : "attack1", 0.1f);
        a->CrossFadeQueued("swim", 0.2f);
    }
    // Alternates the two attack clips from one bite to the next.
    secondAttack = !secondAttack;
    walkSpeed = chaseSpeed;
    additionalSmoothFactor = kChaseSmoothFactor;
    if (mouthCollider) mouthCollider->SetActive(true);
    co_await engine::Seconds(kBiteTime);
    // Done before the state is looked at, so the mouth also closes when a scanner changed the
    // state during the bite.
    if (mouthCollider) mouthCollider->SetActive(false);
    // A flight begun during the wait keeps its state; only an undisturbed bite goes back to the
    // chase.
    if (aiState == AIState::attacking) {
        aiState = AIState::chasing;
        Begin("Chase");
    }
}

engine::Routine WallCrawler::Evade() {
    DebugLog("Evading");
    // Steer has no branch for evading, so a crawler frightened while idle would stay where it is
    // without this.
    move = true;
    additionalSmoothFactor = kChaseSmoothFactor;
    walkSpeed = chaseSpeed;
    StuckCounter stuckTicks;
    while (aiState == AIState::evading) {
        co_await engine::Seconds(kEvadeTick);
        // The state can change during the wait, and a new heading written after that would disturb
        // the state that took over.
        if (aiState != AIState::evading) co_return;
        GameManager* hub = gameManager.Get();
        if (hub && hub->gameOver) {
            aiState = AIState::idle;
            co_return;
        }
        // Unlike in Chase, slow ticks count here at any distance from the predator.
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks)) {
            DebugLog("Stuck... returning to idle");
            aiState = AIState::idle;
            co_return;
        }
        SceneObject* predator = detectedPredator.Get();
        Vector3 own = thisTransform->Position();
        // The flight ends when the predator is destroyed, inactive or more than about 4.5 units
        // away.
        if (!predator || !predator->activeInHierarchy() ||
            UTools::GetSqrDistXY(own, predator->transform.Position()) > kEvadeGoneDistSqr) {
            detectedPredator = {};
            aiState = AIState::idle;
            co_return;
        }
        // Points from the predator to the crawler: a predator at (2, 0) and a crawler at (0, 0)
        // give (-2, 0). The probe angles are laid out around it.
        Vector2 away = own.xy() - predator->transform.Position().xy();
        CreaturePursuit::FirstFreeProbe(own.xy(), away, kProbeAngles, kProbeLength, obstacleLayers,
                                        targetDirection);
    }
}

engine::Routine WallCrawler::GiveUp() {
    DebugLog("Stuck in bottleneck");
    for (int ticks = 0; aiState == AIState::stuck;) {
        co_await engine::Seconds(kGiveUpTick);
        if (aiState != AIState::stuck) co_return;
        // The sixth full second in the stuck state starts the retreat. Steer skips its state
        // switch for both states, so Leave is started here.
        if (++ticks >= kGiveUpTicks) {
            aiState = AIState::leaving;
            Begin("Leave");
            co_return;
        }
    }
}

engine::Routine WallCrawler::Leave() {
    DebugLog("Leaving");
    walkSpeed = wanderSpeed;
    move = true;
    // Walks against the blocker's right axis, saved on contact. Steer leaves this heading alone
    // because it calls no FindPath while leaving.
    targetDirection = -stuckDirection.xy();
    co_await engine::Seconds(kLeaveTime);
    // A predator scan may have turned the retreat into a flight, which has to go on.
    if (aiState == AIState::leaving) aiState = AIState::idle;
}

engine::Routine WallCrawler::ScanForPredators() {
    while (true) {
        co_await engine::Seconds(kPredatorScanTick);
        // Goes back to the wait at the top of the loop, so a skipped scan still costs a full
        // interval.
        if (aiState == AIState::evading || aiState == AIState::eaten) continue;
        if (CreatureSenses::ScanAround(thisTransform->Position().xy(), kPredatorScanRadius, predators,
                                       gameObject(), scan_) > 0) {
            // `scan_` is shared with the prey scanner, so its contents are used at once and not
            // kept across a wait.
            detectedPredator = CreatureSenses::TargetOf(scan_.front());
            aiState = AIState::evading;
            Begin("Evade");
        }
    }
}

engine::Routine WallCrawler::ScanForPreys() {
    while (true) {
        co_await engine::Seconds(kPreyScanTick);
        if (aiState == AIState::chasing || aiState == AIState::evading || aiState == AIState::eaten) continue;
        if (CreatureSenses::ScanAround(thisTransform->Position().xy(), kPreyScanRadius, preys, gameObject(),
                                       scan_) > 0) {
            // The prey found is only the trigger: it is not stored, and FindPath still heads for
            // the player.
            aiState = AIState::chasing;
            Begin("Chase");
        }
    }
}

// --- the physics step ---

void WallCrawler::FixedUpdate() {
    Steer(engine::Time::fixedDeltaTime());
}

void WallCrawler::Situation() {
    // Without a player the distance, angle and visibility keep their earlier values.
    if (!player) return;
    curPlayerPos = player->transform.Position();
    Vector3 own = thisTransform->Position();
    curDistSqr = UTools::GetSqrDistXY(own, curPlayerPos);
    Vector3 offset = curPlayerPos - own;
    // A player exactly on top of the crawler has no direction; the zero vector then gives a dot
    // product of 0, which does not count as ahead.
    Vector3 n = offset.Magnitude() > 0.00001f ? offset.Normalized() : Vector3{};
    targetToFOV = Vector2::Dot({n.x, n.y}, smoothDirection);
    TargetVisible = !engine::Physics2D::Linecast(own.xy(), curPlayerPos.xy(), obstacleLayers);
}

// Follows the player around corners by a trail of points. The first is dropped when sight is lost,
// and another whenever the newest point no longer sees the player. If the player passes one corner
// and then a second, the crawler walks to the first point, then the next, and never has to search
// for a way.
void WallCrawler::FindPath() {
    Vector3 own = thisTransform->Position();
    if (TargetVisible) {
        Follownodes.clear();
    } else {
        if (Follownodes.empty()) Follownodes.push_back(curPlayerPos);
        if (engine::Physics2D::Linecast(Follownodes.back().xy(), curPlayerPos.xy(), obstacleLayers))
            Follownodes.push_back(curPlayerPos);
        // Compares a plain distance, not a squared one, and removes at most one point per step.
        if ((own - Follownodes.front()).Magnitude() < DistanceNodeChange)
            Follownodes.erase(Follownodes.begin());
    }
    Vector3 goal = Follownodes.empty() ? curPlayerPos : Follownodes.front();
    targetDirection = goal.xy() - own.xy();
}

void WallCrawler::Steer(float dt) {
    // Stuck and leaving keep the heading they have; refreshing it would drive the crawler back at
    // the blocker.
    if (aiState != AIState::stuck && aiState != AIState::leaving) {
        Situation();
        switch (aiState) {
            case AIState::idle:
                if (move) {
                    Begin("Idle");
                    move = false;
                    DebugLog("Idling");
                }
                break;
            case AIState::wandering:
                if (!move) {
                    move = true;
                    Begin("Wander");
                    DebugLog("Wandering");
                }
                break;
            case AIState::chasing:
                if (!move) {
                    move = true;
                    Begin("Chase");
                }
                FindPath();
                break;
            // Keeps closing in during the bite. Attack was already started by Chase, so nothing is
            // started here.
            case AIState::attacking:
                move = true;
                FindPath();
                break;
            case AIState::eaten:
                // The flag makes this entry run once per capture, while the ride below runs on
                // each step.
                if (!swallowedStepped_) {
                    swallowedStepped_ = true;
                    move = false;
                    DebugLog("Eaten");
                }
                if (CreatureEncounters::RideJaw(*thisTransform, predatorMouth, predatorMouthOffset) ==
                    CreatureEncounters::RideOutcome::Swallowed) {
                    CreatureEncounters::Despawn(gameObject());
                    // The object has been handed to Despawn, so no force or animation may follow.
                    return;
                }
                break;
            default:
                break;
        }
    }
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    if (!body) return;
    curRigidbodyVelocity = body->velocity();
    trueVelocity = CreatureSteering::TrueVelocity(curRigidbodyVelocity);
    UTools::EmitParticles(swimFlowEffect.Get(), trueVelocity > kSwimFlowSpeed);
    // A resting or captured crawler gets no force, but its speed and particles are already up to
    // date by now.
    if (!move) return;
    smoothDirection = CreatureSteering::SmoothDirection(smoothDirection, targetDirection, directionVelocity,
                                                        directionSmoothTime * additionalSmoothFactor, dt);
    // The body faces where it wants to go, not the smoothed way it is walking.
    if (targetDirection.SqrMagnitude() > 0.0f) {
        float wanted = std::atan2(targetDirection.y, targetDirection.x) * engine::Mathf::Rad2Deg;
        float now = body->rotation();
        // Brings the difference into -180 to 180 for the shorter way round: from -170 to 170
        // degrees it turns by -20, not 340.
        float turn = std::remainder(wanted - now, 360.0f);
        // Turns by a share of what remains: speed 5 with a step of 0.02 s covers a tenth, 2 of 20
        // degrees. The clamp keeps a long step from overshooting.
        body->MoveRotation(now + turn * engine::Mathf::Clamp01(rotationSpeed * dt));
    }
    body->AddForce(smoothDirection * walkSpeed);
    // Outside a bite the swim clip follows the real speed: 1 plays at 1.3, and the limits are half
    // and double pace.
    if (animator)
        animator->speed =
            aiState == AIState::attacking ? 1.0f : engine::Mathf::Clamp(trueVelocity * 1.3f, 0.5f, 2.0f);
}

// --- encounters ---

void WallCrawler::OnTriggerEnter2D(engine::Collider2D& other) {
    if (aiState == AIState::eaten || aiState == AIState::dead) return;
    if (CreatureEncounters::IsSwallowingMouth(other)) {
        Monster* monster = CreatureEncounters::FindMonster(other.transform());
        if (!monster) return;
        aiState = AIState::eaten;
        // Stops the scanners too, so no waiting routine can overwrite the eaten state. OnEnable
        // starts them again.
        StopAllRoutines();
        DebugLog("GetEaten");
        swallowedStepped_ = false;
        // The crawler keeps its own angles: it is not turned to the jaws' facing.
        if (!CreatureEncounters::Seize(*monster, *thisTransform, nullptr, predatorMouth, predatorMouthOffset))
            CreatureEncounters::Despawn(gameObject());
        return;
    }
    // While wandering, a blocker is ignored; in stuck or leaving, a second contact must not
    // restart the count or replace the saved direction.
    if (CreatureEncounters::IsBlocker(other) && aiState != AIState::wandering && aiState != AIState::stuck &&
        aiState != AIState::leaving) {
        aiState = AIState::stuck;
        stuckDirection = other.transform().Right();
        Begin("GiveUp");
    }
}

void WallCrawler::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameManager* hub = gameManager.Get();
    if (!hub || !hub->playing || !collision.collider().CompareTag("Player")) return;
    if (contactHurts) {
        CreatureEncounters::ContactDamage touch{contactDamage, DeathType::None, knockBack, knockBackForce,
                                                false};
        // The amount alone: nothing on the jellyfish answers it, so the touch itself costs no light.
        if (CreatureEncounters::HurtPlayer(*hub, collision, thisTransform->Position(), touch,
                                           lastDamageTime) &&
            player)
            player->SendMessage("Damage", contactDamage, false);
    }
    // A touch starts the chase without any sight test. A bite, flight or retreat in progress is
    // not interrupted.
    if (!passive && (aiState == AIState::idle || aiState == AIState::wandering)) {
        aiState = AIState::chasing;
        Begin("Chase");
    }
}
