#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animation;
class SceneObject;
}  // namespace engine
class GameManager;

// A fish that wakes when the jellyfish comes within its activation range, then turns toward it (or the
// breadcrumbs it left behind a wall) and swims at it in bursts. Its template's colliders do any harm.
// Left far behind, it goes back to the pool "Wildlife".
class Predator : public engine::Component {
public:
    static constexpr float kActivationTick = 2.0f;
    static constexpr float kPathTick = 0.025f;
    static constexpr float kRecycleDistSqr = 2000.0f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;
    float swimForce = 0.0f;
    float activationRange = 0.0f;
    float activationRangeSqr = 0.0f;
    float visionRange = 0.0f;
    float visionRangeSqr = 0.0f;
    engine::Vector3 curPlayerPos;
    float curDistSqr = 0.0f;
    float rotationSpeed = 200.0f;
    bool inRange = false;
    bool activated = false;
    engine::LayerMask wallsLayer{256};
    bool TargetVisible = false;
    bool startfollow = false;
    float DistanceNodeChange = 1.5f;
    std::vector<engine::Vector3> Follownodes;
    engine::Ref<engine::Animation> anim;
    int curSwimAnim = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnWorldShift(engine::Vector3 offset);
    static void Reflect(engine::TypeBuilder<Predator>& t);

private:
    engine::Routine Activate();
    engine::Routine Swim();
    engine::Routine UpdatePath();
    void ReadPlayer();
    void TurnToward(engine::Vector3 aim, bool upright);
    void ReturnToPool();
};
