/*
 * Drives a small submarine that sleeps until the player comes near, then idles, wanders or chases.
 * The routines `Idle`, `Wander` and `Chase` decide on changes of `aiState`, while `FixedUpdate`
 * refreshes what they read, starts most of them and applies the thrust. `move` is the link between
 * the two: it tells `FixedUpdate` whether the routine for a new state still has to be started.
 * `Update` smooths `targetDirection` into `smoothDirection`, which steers the force, the wall rays
 * and the test for a player ahead.
 */
#include "game/InGame/AI/MiniSub.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/CreatureSenses.h"
#include "game/InGame/AI/CreatureSteering.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::AI::CreaturePursuit;
using Deeplume::AI::CreatureSteering;
using Deeplume::AI::StuckCounter;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kActivationTick = 2.0f;
constexpr float kWanderTick = 0.5f;
constexpr float kChaseTick = 0.05f;
// Counted in passes of the loops: 40 wander ticks of 0.5 s make 20 s, 200 chase ticks of 0.05 s
// make 10 s.
constexpr int kWanderStuckTicks = 40;
constexpr int kChaseStuckTicks = 200;
constexpr float kWanderStuckSpeed = 0.2f;
// Degrees per second: at a step of 0.02 s, 1000 turns a propeller by 20 degrees and 200 by 4.
constexpr float kIdlePropeller = 200.0f;
constexpr float kCruisePropeller = 1000.0f;

}  // namespace

const char* MiniSub::StateName(AIState state) {
    switch (state) {
        case AIState::idle:
            return "idle";
        case AIState::wandering:
            return "wandering";
        case AIState::chasing:
            return "chasing";
        case AIState::eaten:
            return "eaten";
    }
    return "unknown";
}

void MiniSub::Reflect(engine::TypeBuilder<MiniSub>& t) {
    t.Message("OnWorldShift", &MiniSub::OnWorldShift);
    t.Message("TogglePropellers", &MiniSub::TogglePropellers);
    t.Field("debugMode", &MiniSub::debugMode);
    t.Field("lightZone", &MiniSub::lightZone);
    t.Field("wanderSpeed", &MiniSub::wanderSpeed);
    t.Field("chaseSpeed", &MiniSub::chaseSpeed);
    t.Field("subLookTransform", &MiniSub::subLookTransform);
    t.Field("subAnimTransform", &MiniSub::subAnimTransform);
    t.Field("motors", &MiniSub::motors);
    t.Field("leftPropeller", &MiniSub::leftPropeller);
    t.Field("rightPropeller", &MiniSub::rightPropeller);
    t.Field("propulsionBubbles", &MiniSub::propulsionBubbles);
    t.Field("activationRange", &MiniSub::activationRange);
    t.Field("obstacleLayers", &MiniSub::obstacleLayers);
    t.Field("raycastPosOffset", &MiniSub::raycastPosOffset);
    t.Field("directionSmoothTime", &MiniSub::directionSmoothTime);
    t.Field("DistanceNodeChange", &MiniSub::DistanceNodeChange);
    // `StartRoutine` is given these same names as strings, so a routine renamed here has to be
    // renamed in those calls too.
    t.Routine("ActivateWhenPlayerClose", &MiniSub::ActivateWhenPlayerClose);
    t.Routine("Idle", &MiniSub::Idle);
    t.Routine("Wander", &MiniSub::Wander);
    t.Routine("Chase", &MiniSub::Chase);
}

void MiniSub::Awake() {
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) player = hub->Player;
    // Squared once here, so a later change of `activationRange` has no effect on the distance
    // test.
    activationRangeSqr = activationRange * activationRange;
}

void MiniSub::OnEnable() {
    StartRoutine("ActivateWhenPlayerClose");
    ResetLook();
}

void MiniSub::ResetLook() {
    look_ = engine::Quaternion::identity();
    // The velocities of the smoothing are cleared with the angles, or the hull would carry on a
    // swing from before it was disabled.
    smoothedEuler = eulerVelocity = {};
    if (engine::SceneObject* hull = subLookTransform.Get()) hull->transform.SetLocalEulerAngles({0, 0, -10});
    // The rocking loops forever, so the previous one has to be ended before a new one takes its
    // handle.
    rocking_.Kill();
    if (engine::SceneObject* model = subAnimTransform.Get())
        rocking_ = engine::Tween::LocalRotate(model->transform, {0, 0, 10}, 2.0f)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetEase(engine::Ease::InOutSine);
    if (lightZone) lightZone->SetActive(false);
    UTools::EmitParticles(propulsionBubbles.Get(), false);
}

void MiniSub::OnDisable() {
    // Every enable starts a new endless rocking; the old one must not keep running beside it.
    rocking_.Kill();
}

// Breadcrumbs are world positions kept from step to step, so they have to move with the world. The
// player's position needs no shift, as it is read again at each active step.
void MiniSub::OnWorldShift(Vector3 offset) {
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

void MiniSub::Log(const char* line) const {
    if (debugMode) engine::Log::Info(gameObject().name + ": " + line);
}

// Sets only the speed; `SpinPropellers` turns the blades by it at each active physics step. The
// bubbles follow the same switch.
void MiniSub::TogglePropellers(bool on) {
    propellerSpeed = on ? kCruisePropeller : kIdlePropeller;
    UTools::EmitParticles(propulsionBubbles.Get(), on);
}

engine::Routine MiniSub::ActivateWhenPlayerClose() {
    activated = false;
    while (!activated) {
        co_await engine::Seconds(kActivationTick);
        if (engine::SceneObject* p = player.Get()) curPlayerPos = p->transform.Position();
        // Compared in the plane only, so a difference in depth does not count. With a range of 30
        // the squared distance has to fall below 900.
        curDistSqr = UTools::GetSqrDistXY(curPlayerPos, thisTransform->Position());
        if (curDistSqr < activationRangeSqr) {
            activated = true;
            // The state has to be idle before the routine starts, since its loop runs only in that
            // state. Clearing `move` keeps `FixedUpdate` from starting a second `Idle` beside it.
            aiState = AIState::idle;
            StartRoutine("Idle");
            move = false;
            Log("Idling");
        }
    }
}

// Gathers the facts the rest of the step and the routines rely on, so it runs before the state
// switch. Without a player the last known position stays in use.
void MiniSub::Situation() {
    if (engine::SceneObject* p = player.Get()) curPlayerPos = p->transform.Position();
    Vector3 own = thisTransform->Position();
    curDistSqr = UTools::GetSqrDistXY(curPlayerPos, own);
    playerInRange = curDistSqr < kInRangeDistSqr;
    Vector3 to = (curPlayerPos - own).Normalized();
    // Positive when the player lies ahead of the swimming direction, negative when behind. It is
    // no exact cosine, as the depth part is dropped after normalizing.
    targetToFOV = Vector2::Dot({to.x, to.y}, smoothDirection);
    // A hit on an obstacle means the view is blocked, hence the negation. Distance plays no part,
    // so the light zone also comes on for a visible player who is out of range.
    TargetVisible = !engine::Physics2D::Linecast(own.xy(), curPlayerPos.xy(), obstacleLayers);
    if (lightZone) lightZone->SetActive(TargetVisible);
}

// With a clear view the old trail is dropped and the player is the target. Otherwise the first
// breadcrumb leads around the obstacle, and the player's own position fills in when there is none.
void MiniSub::Pursue() {
    Vector3 own = thisTransform->Position();
    if (TargetVisible)
        Follownodes.clear();
    else
        CreaturePursuit::LayBreadcrumbs(Follownodes, own, curPlayerPos, obstacleLayers, DistanceNodeChange);
    targetPosition = Follownodes.empty() ? curPlayerPos : Follownodes.front();
    targetDirection = targetPosition - own;
}

void MiniSub::FixedUpdate() {
    if (!activated) return;
    Situation();
    // `move` is false after idling and true after wandering or chasing. Going from idle to chasing
    // therefore starts `Chase` here, and falling back from chasing to idle starts `Idle` here. A
    // routine that starts its successor itself must leave `move` as the new state expects it, or
    // two routines would run at once.
    switch (aiState) {
        case AIState::chasing:
            if (!move) {
                move = true;
                StartRoutine("Chase");
            }
            Pursue();
            break;
        case AIState::wandering:
            if (!move) {
                move = true;
                Log("Wandering");
                StartRoutine("Wander");
            }
            break;
        case AIState::idle:
            if (move) {
                StartRoutine("Idle");
                move = false;
                Log("Idling");
            }
            break;
        case AIState::eaten:
            break;
    }
    const float dt = engine::Time::fixedDeltaTime();
    // Comes after the switch because a chase has just set `targetPosition`, which the motor tilt
    // reads.
    Propel(dt);
    if (move) {
        // Hovering sets `swimSpeed` to zero, so the force vanishes while the hull goes on turning
        // to the player.
        if (engine::Rigidbody2D* body = thisRigidbody2D.Get()) body->AddForce(smoothDirection * swimSpeed);
        look_ = engine::Quaternion::Slerp(look_, FacePlayer(), 0.75f * dt);
    }
    SpinPropellers(dt);
}

void MiniSub::Propel(float dt) {
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    curRigidbodyVelocity = body ? body->velocity() : Vector2{};
    // Kept for others: the stuck counters and the sway in `Update` read it.
    trueVelocity = CreatureSteering::TrueVelocity(curRigidbodyVelocity);
    if (aiState == AIState::idle)
        targetPosition = {};
    else if (aiState == AIState::wandering)
        targetPosition = {3.0f * smoothDirection.x, 3.0f * smoothDirection.y, 0.0f};

    // In a chase the motors tilt by 8 degrees for each unit of height: a target 3 units above
    // gives 24 degrees, and the limit of 45 is reached at 5.625 units.
    float tilt = engine::Mathf::Clamp(8.0f * (targetPosition.y - thisTransform->Position().y), -45.0f, 45.0f);
    smoothMotorEuler = CreatureSteering::SmoothDamp(smoothMotorEuler, Vector3{tilt, 0, 0}, motorEulerVelocity,
                                                    0.8f, std::numeric_limits<float>::infinity(), dt);
    // Clamped again after smoothing, so the drawn angle stays within the limit whatever the
    // smoothing returns.
    if (engine::SceneObject* m = motors.Get())
        m->transform.SetLocalEulerAngles({engine::Mathf::Clamp(smoothMotorEuler.x, -45.0f, 45.0f), 0, 0});
}

void MiniSub::SpinPropellers(float dt) {
    for (engine::SceneObject* prop : {leftPropeller.Get(), rightPropeller.Get()})
        if (prop) prop->transform.Rotate({0, 0, -propellerSpeed * dt});
}

engine::Quaternion MiniSub::FacePlayer() const {
    return FaceToward(curPlayerPos);
}

engine::Quaternion MiniSub::FaceToward(Vector3 point) const {
    // The drawn hull is seen side on, nose along +X: it faces a point by turning about Y (through its
    // width, as the fish models turn) and pitching a little toward it.
    Vector3 d = point - thisTransform->Position();
    // Too close to tell a direction, so the present look is kept.
    if (d.x * d.x + d.y * d.y < 1e-8f) return look_;
    // The absolute value gives a point on the left the same pitch as its mirror image on the
    // right: (-3, 1) yields about 18 degrees, where the signed x would yield about 162 and be cut
    // to 30.
    const float pitch =
        engine::Mathf::Clamp(std::atan2(d.y, std::fabs(d.x)) * engine::Mathf::Rad2Deg, -30.0f, 30.0f);
    return engine::Quaternion::Euler(0.0f, d.x >= 0.0f ? 0.0f : 180.0f, pitch);
}

void MiniSub::Update() {
    const float dt = engine::Time::deltaTime();
    // A chase halves `additionalSmoothFactor` and with it the smoothing time, so the submarine
    // answers faster to a new direction.
    smoothDirection = CreatureSteering::SmoothDirection(
        smoothDirection, {targetDirection.x, targetDirection.y}, directionVelocity,
        directionSmoothTime * additionalSmoothFactor, dt);
    // The sway grows with speed: swimming straight up at a `trueVelocity` of 2 gives k = 2 and a
    // target angle of 40 degrees, against 20 at rest.
    const float k = 1.0f + 0.5f * trueVelocity;
    smoothedEuler = CreatureSteering::SmoothDamp(
        smoothedEuler, Vector3{smoothDirection.y * 20.0f * k, smoothDirection.x * -20.0f * k, 0.0f},
        eulerVelocity, 0.2f, std::numeric_limits<float>::infinity(), dt);
    if (engine::SceneObject* hull = subLookTransform.Get())
        hull->transform.SetLocalRotation(look_ * engine::Quaternion::Euler(smoothedEuler));
}

// On failure `targetDirection` keeps its old value, and the caller has to deal with the false
// result.
bool MiniSub::PickWanderDirection() {
    Vector2 way;
    if (!Deeplume::AI::CreatureSenses::PickFreeDirection(thisTransform->Position().xy(), way, obstacleLayers,
                                                         0.0f, 3.0f))
        return false;
    targetDirection = {way.x, way.y, 0.0f};
    return true;
}

bool MiniSub::FollowsFromWander(float randomValue) const {
    GameManager* hub = GManager.Get();
    if (!hub || !hub->playing || !TargetVisible || targetToFOV <= 0.0f) return false;
    const float difficulty = static_cast<float>(hub->Difficulty);
    // Close by, the chase begins at once. Farther out both reach and chance grow with difficulty:
    // at 50 the squared distance must be below 10 + 5 = 15 and the chance per check is 0.52. The
    // extra reach stops growing at 200.
    return curDistSqr < kFollowAtOnceDistSqr ||
           (curDistSqr < 10.0f + engine::Mathf::Clamp(difficulty / 10.0f, 0.0f, 20.0f) &&
            randomValue < difficulty / 100.0f + 0.02f);
}

engine::Routine MiniSub::Idle() {
    additionalSmoothFactor = 1.0f;
    swimSpeed = wanderSpeed;
    TogglePropellers(false);
    while (aiState == AIState::idle) {
        co_await engine::Seconds(engine::Random::Range(0.3f, 1.5f));
        // The state can change during the wait, and a stale routine must not overwrite it.
        if (aiState != AIState::idle) co_return;
        GameManager* hub = GManager.Get();
        // Only the state is set here. `move` is still false, so the next physics step starts the
        // matching routine. If neither branch applies, the loop waits and tries again.
        if (hub && hub->playing && playerInRange && TargetVisible && targetToFOV > 0.0f)
            aiState = AIState::chasing;
        else if (PickWanderDirection())
            aiState = AIState::wandering;
    }
}

engine::Routine MiniSub::Wander() {
    additionalSmoothFactor = 1.0f;
    swimSpeed = wanderSpeed;
    StuckCounter stuck;
    TogglePropellers(true);
    move = true;
    wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 6.0f);
    while (aiState == AIState::wandering) {
        co_await engine::Seconds(kWanderTick);
        if (aiState != AIState::wandering) co_return;
        if (FollowsFromWander(engine::Random::Value())) {
            aiState = AIState::chasing;
            // Started here because `move` is already true and `FixedUpdate` would take the chase
            // as running.
            StartRoutine("Chase");
            co_return;
        }
        Vector2 own = thisTransform->Position().xy(), side = raycastPosOffset.xy();
        // Three parallel rays cover the width of the hull, as the middle one alone would miss a
        // wall that catches a side. The middle one looks slightly farther ahead.
        const bool wall = engine::Physics2D::Raycast(own, smoothDirection, 2.5f, obstacleLayers) ||
                          engine::Physics2D::Raycast(own + side, smoothDirection, 2.0f, obstacleLayers) ||
                          engine::Physics2D::Raycast(own - side, smoothDirection, 2.0f, obstacleLayers);
        if (wall || engine::Time::time() > wanderDirectionTimeOut) {
            Log("Raycast hit or wander direction time out");
            if (!PickWanderDirection()) {
                aiState = AIState::idle;
                // This path starts `Idle` itself, so `move` is cleared to keep `FixedUpdate` from
                // starting it again.
                move = false;
                Log("Idling");
                StartRoutine("Idle");
                co_return;
            }
            wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 6.0f);
        }
        if (stuck.Tick(trueVelocity, kWanderStuckTicks, kWanderStuckSpeed)) {
            Log("Stuck... trying other direction");
            // Here only the state changes: the loop ends with `move` still true, and `FixedUpdate`
            // starts `Idle`.
            if (!PickWanderDirection()) aiState = AIState::idle;
            // The new direction gets a fresh count before it can be judged stuck too.
            stuck.Reset();
        }
    }
}

engine::Routine MiniSub::Chase() {
    Log("Chasing");
    StuckCounter stuck;
    additionalSmoothFactor = 0.5f;
    swimSpeed = chaseSpeed;
    TogglePropellers(true);
    while (aiState == AIState::chasing) {
        co_await engine::Seconds(kChaseTick);
        if (aiState != AIState::chasing) co_return;
        GameManager* hub = GManager.Get();
        if (hub && hub->gameOver) {
            // `move` stays true on each way out to idle, which is the sign for `FixedUpdate` to
            // start `Idle`.
            aiState = AIState::idle;
            co_return;
        }
        if (stuck.Tick(trueVelocity, kChaseStuckTicks)) {
            Log("Stuck... returning to idle");
            aiState = AIState::idle;
            co_return;
        }
        // Tested before the range, so a submarine close to the player coasts instead of pushing
        // on. Losing sight does not end the chase, as the breadcrumbs take over, but leaving the
        // range does.
        if (curDistSqr < kHoverDistSqr) {
            swimSpeed = 0.0f;
            TogglePropellers(false);
        } else if (playerInRange) {
            swimSpeed = chaseSpeed;
            TogglePropellers(true);
        } else {
            aiState = AIState::idle;
        }
    }
}
