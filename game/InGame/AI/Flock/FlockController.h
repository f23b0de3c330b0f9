#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class FlockAgent;
class GameManager;

// The anchor of a flock of small creatures: it spawns its agents around itself once, then moves to a
// new random place every `randomPositionTimer` seconds, and the agents roam between waypoints around it
// at depths of their own. A permanent flock follows the camera and owns its agents; the others stay
// near where they were placed and take their agents from the pool "Wildlife".
class FlockController : public engine::Component {
public:
    bool permanentFlock = false;
    engine::TemplateRef flockCreature;
    std::string flockCreatureName;
    int numberOfAgents = 10;
    float minSpeed = 12.0f;
    float maxSpeed = 16.0f;
    float minDamping = 2.0f;
    float maxDamping = 5.0f;
    float zPositionMin = -7.0f;
    float zPositionMax = -3.0f;
    float positionRadius = 10.0f;
    float waypointRadius = 5.0f;
    float waypointDistance = 1.0f;
    float randomPositionTimer = 10.0f;
    bool childTriggerPos = true;
    bool forceChildWaypoints = true;
    float forcedRandomDelay = 0.1f;
    engine::Vector3 refPosition;
    engine::Vector3 newRandomPosition;
    std::vector<engine::Ref<FlockAgent>> roamers;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> mainCamera;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Relocate();
    static void Reflect(engine::TypeBuilder<FlockController>& t);

private:
    void SpawnAgents();
    void ReturnAgents();
    engine::Vector3 BasePosition() const;
    engine::Routine RelocationRoutine();
    bool started_ = false;
};
