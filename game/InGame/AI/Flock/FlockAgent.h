#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

class FlockController;

// One member of a flock: it swims along its own forward axis toward a waypoint near its anchor, turning
// for a moment after each new waypoint; a waypoint it cannot reach grows easier to accept with time.
// Moved by its transform alone, no physics.
class FlockAgent : public engine::Component {
public:
    static constexpr float kTurnTime = 1.0f;
    static constexpr float kAnchorTriggerDistSqr = 4.0f;

    engine::Ref<FlockController> spawner;
    // The waypoint, kept as an offset from the anchor so that it moves with it (and with the world).
    engine::Vector3 wayPoint;
    float speed = 10.0f;
    float targetSpeed = 0.0f;
    float damping = 0.0f;
    int lerpCounter = 0;
    float stuckCounter = 0.0f;
    bool move = true;
    float waypointChangeDistanceSqr = 0.0f;
    float waypointChangeDelay = 0.0f;
    bool waitingWaypointChange = false;
    bool triggerControllerPositionChange = false;
    engine::Quaternion lookRotation;
    float directionChangeTimout = 0.0f;

    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void ForceWaypointChange();
    void ChangeWaypoint();
    engine::Vector3 WaypointPosition() const;
    static void Reflect(engine::TypeBuilder<FlockAgent>& t);

private:
    void NewWaypoint();
};
