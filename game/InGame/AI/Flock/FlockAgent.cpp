/*
 * Steers one creature around the anchor held in `spawner`, and leaves it where it is while that
 * reference is empty. Each physics step compares the position with the goal, asks for a new
 * waypoint when close enough, turns, eases the speed and moves forward. Requests go through
 * `ForceWaypointChange`, which schedules `ChangeWaypoint` by name to draw new values from the
 * anchor's ranges. The anchor makes the same request after it moves, so `waitingWaypointChange`
 * folds overlapping requests into one.
 */
#include "game/InGame/AI/Flock/FlockAgent.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/InGame/AI/Flock/FlockController.h"

using engine::Vector3;

void FlockAgent::Reflect(engine::TypeBuilder<FlockAgent>& t) {
    t.Field("speed", &FlockAgent::speed);
    t.Field("move", &FlockAgent::move);
    t.Message("ChangeWaypoint", &FlockAgent::ChangeWaypoint);
    t.Message("ForceWaypointChange", &FlockAgent::ForceWaypointChange);
}

void FlockAgent::Start() {
    FlockController* anchor = spawner.Get();
    if (!anchor) return;
    triggerControllerPositionChange = anchor->childTriggerPos;
    waypointChangeDistanceSqr = anchor->waypointDistance * anchor->waypointDistance;
    // Drawn once per agent, so members told to turn together do so at slightly different moments.
    waypointChangeDelay = anchor->forcedRandomDelay * engine::Random::Value();
}

void FlockAgent::OnDisable() {
    // Back in its pool: the pending change is called off with it, or the agent would wait for it forever.
    CancelInvoke("ChangeWaypoint");
    waitingWaypointChange = false;
}

Vector3 FlockAgent::WaypointPosition() const {
    FlockController* anchor = spawner.Get();
    return anchor ? anchor->transform().Position() + wayPoint : wayPoint;
}

void FlockAgent::FixedUpdate() {
    FlockController* anchor = spawner.Get();
    if (!anchor) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& t = transform();
    const Vector3 pos = t.Position();
    const Vector3 goal = WaypointPosition();
    if ((pos - goal).SqrMagnitude() < waypointChangeDistanceSqr + stuckCounter) {
        ForceWaypointChange();
        stuckCounter = 0.0f;
    } else {
        // A waypoint the agent fails to reach grows easier to accept, one squared unit a second.
        stuckCounter += dt;
    }
    // Once the turning time is over the agent keeps its heading. The length test keeps a zero
    // vector away from `LookRotation`.
    if (engine::Time::time() < directionChangeTimout && (goal - pos).SqrMagnitude() > 1e-8f) {
        lookRotation = engine::Quaternion::LookRotation(goal - pos);
        t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), lookRotation, dt * damping));
    }
    if (triggerControllerPositionChange &&
        (pos - anchor->transform().Position()).SqrMagnitude() < kAnchorTriggerDistSqr)
        anchor->Relocate();
    // The blend grows with the steps since the last change: at 0.02 s a step it is 0.001 when
    // `lerpCounter` is 1 and 0.05 when it is 50.
    speed += (targetSpeed - speed) * engine::Mathf::Clamp01(dt * static_cast<float>(lerpCounter) * 0.05f);
    ++lerpCounter;
    if (move) t.SetPosition(t.Position() + t.Forward() * (speed * dt));
}

void FlockAgent::ForceWaypointChange() {
    if (waitingWaypointChange) return;
    waitingWaypointChange = true;
    Invoke("ChangeWaypoint", waypointChangeDelay);
}

void FlockAgent::ChangeWaypoint() {
    // Cleared before the anchor is tested, or an agent without one would refuse later requests.
    waitingWaypointChange = false;
    FlockController* anchor = spawner.Get();
    if (!anchor) return;
    damping = engine::Random::Range(anchor->minDamping, anchor->maxDamping);
    targetSpeed = engine::Random::Range(anchor->minSpeed, anchor->maxSpeed);
    lerpCounter = 0;
    NewWaypoint();
}

// Uses the anchor unchecked, since `ChangeWaypoint` has just tested it.
void FlockAgent::NewWaypoint() {
    FlockController* anchor = spawner.Get();
    wayPoint = engine::Random::InsideUnitSphere() * anchor->waypointRadius;
    wayPoint.z = static_cast<float>(engine::Random::Range(-1, 1));
    directionChangeTimout = engine::Time::time() + kTurnTime;
}
