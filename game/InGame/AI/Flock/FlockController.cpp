/*
 * Spawns a group of agents, moves the anchor they roam around, and takes them back when the
 * component is disabled or destroyed. `Start` brings out the first group and begins the relocation
 * loop, and a later enable does both again. `BasePosition` feeds spawning and relocation alike,
 * while `roamers` records which agents have to be told of a move or returned. Agents also call
 * `Relocate` when they come close to the anchor, so it can move between the timed relocations.
 */
#include "game/InGame/AI/Flock/FlockController.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/Flock/FlockAgent.h"
#include "game/InGame/GameManager.h"
#include "engine/render/Camera.h"

using engine::Vector3;

void FlockController::Reflect(engine::TypeBuilder<FlockController>& t) {
    t.Field("permanentFlock", &FlockController::permanentFlock);
    t.Field("flockCreature", &FlockController::flockCreature);
    t.Field("numberOfAgents", &FlockController::numberOfAgents);
    t.Field("minSpeed", &FlockController::minSpeed);
    t.Field("maxSpeed", &FlockController::maxSpeed);
    t.Field("minDamping", &FlockController::minDamping);
    t.Field("maxDamping", &FlockController::maxDamping);
    t.Field("zPositionMin", &FlockController::zPositionMin);
    t.Field("zPositionMax", &FlockController::zPositionMax);
    t.Field("positionRadius", &FlockController::positionRadius);
    t.Field("waypointRadius", &FlockController::waypointRadius);
    t.Field("waypointDistance", &FlockController::waypointDistance);
    t.Field("randomPositionTimer", &FlockController::randomPositionTimer);
    t.Field("childTriggerPos", &FlockController::childTriggerPos);
    t.Field("forceChildWaypoints", &FlockController::forceChildWaypoints);
    t.Field("forcedRandomDelay", &FlockController::forcedRandomDelay);
    t.Message("Relocate", &FlockController::Relocate);
    t.Routine("RelocationRoutine", &FlockController::RelocationRoutine);
}

void FlockController::Awake() {
    thisTransform = &transform();
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get(); hub && hub->mainCamera)
        mainCamera = &hub->mainCamera->gameObject();
    if (!permanentFlock) flockCreatureName = flockCreature.name;
}

// The first enable comes before `Start`, so `started_` leaves the first spawn to `Start`; without
// it the flock would come out twice. The base is recorded first because `SpawnAgents` reads it.
void FlockController::OnEnable() {
    if (!permanentFlock) refPosition = thisTransform->LocalPosition();
    // A flock whose agents went back with it (its chunk slept) calls them out again.
    if (started_ && roamers.empty()) {
        SpawnAgents();
        StartRoutine("RelocationRoutine");
    }
}

void FlockController::Start() {
    started_ = true;
    SpawnAgents();
    StartRoutine("RelocationRoutine");
}

void FlockController::OnDisable() {
    ReturnAgents();
}

// After `OnDisable` has run, this finds `roamers` empty and returns at once.
void FlockController::OnDestroy() {
    ReturnAgents();
}

Vector3 FlockController::BasePosition() const {
    if (permanentFlock) {
        engine::SceneObject* cam = mainCamera.Get();
        return cam ? cam->transform.LocalPosition() : Vector3{};
    }
    return refPosition;
}

void FlockController::SpawnAgents() {
    roamers.clear();
    if (flockCreature.empty()) return;
    const Vector3 base = BasePosition();
    // One offset and one depth serve the whole flock, so it appears as a cluster: with a base of
    // (0, 0), an offset of (4, 9) and a depth of -5, each agent starts within one unit of (4, 9,
    // -5) in the parent's frame.
    const Vector3 offset{engine::Random::Range(-positionRadius, positionRadius),
                         engine::Random::Range(8.0f, 10.0f), 0.0f};
    const float depth = engine::Random::Range(zPositionMin, zPositionMax);
    // The anchor's frame: the agents live in the world, so its local base is taken through its parent.
    engine::Transform* frame = thisTransform->Parent();
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Wildlife);
    for (int i = 0; i < numberOfAgents; ++i) {
        Vector3 local =
            Vector3{base.x + offset.x, base.y + offset.y, depth} + engine::Random::InsideUnitSphere();
        Vector3 at = frame ? frame->TransformPoint(local) : local;
        engine::SceneObject* agent = nullptr;
        if (permanentFlock) {
            agent = world().Instantiate(flockCreature.name, at);
        } else {
            agent = pool.Spawn(flockCreatureName, at).Get();
        }
        FlockAgent* member = agent ? agent->GetComponent<FlockAgent>() : nullptr;
        if (!member) continue;
        // Until this is set the agent stays still, as its `FixedUpdate` needs the anchor.
        member->spawner = this;
        roamers.emplace_back(member);
    }
}

void FlockController::ReturnAgents() {
    if (roamers.empty()) return;
    engine::SpawnPool* pool = engine::Pools::Get(world()).Find(Deeplume::Constants::SpawnPoolNames::Wildlife);
    for (const auto& ref : roamers) {
        FlockAgent* member = ref.Get();
        if (!member) continue;
        // The link is cut first, so an agent that has been handed back no longer follows this
        // anchor.
        member->spawner = {};
        if (permanentFlock)
            world().Destroy(&member->gameObject());
        else if (pool)
            pool->Despawn(&member->gameObject());
    }
    roamers.clear();
}

// Moves first and waits afterwards. Game over skips the moves but keeps the loop alive, and a
// missing hub counts as a game still running.
engine::Routine FlockController::RelocationRoutine() {
    while (true) {
        GameManager* hub = GManager.Get();
        if (!hub || !hub->gameOver) Relocate();
        co_await engine::Seconds(randomPositionTimer);
    }
}

void FlockController::Relocate() {
    // Starts from the base, not from the current place, so repeated moves do not add up: with a
    // base x of 50 and a radius of 10 the anchor stays between 40 and 60. The depth is drawn
    // afresh instead of being added.
    Vector3 p = BasePosition();
    p.x += engine::Random::Range(-positionRadius, positionRadius);
    p.y += engine::Random::Range(-positionRadius, positionRadius);
    p.z = engine::Random::Range(zPositionMin, zPositionMax);
    newRandomPosition = p;
    thisTransform->SetLocalPosition(p);
    // Agents turn only for a moment after a new waypoint, so without the calls below they would
    // hold their old heading until they next asked for one themselves.
    if (!forceChildWaypoints) return;
    for (const auto& ref : roamers)
        if (FlockAgent* member = ref.Get()) member->ForceWaypointChange();
}
