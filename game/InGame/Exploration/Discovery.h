#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
class CircleCollider2D;
}  // namespace engine
class DiscoveryBeacon;
class ExplorationManager;
class GameManager;

// Marks a lifeform in a chunk as something to discover. It places a beacon for the player's scanner
// (or, in Self mode, makes its own object findable) and removes itself once the lifeform is known.
class Discovery : public engine::Component {
public:
    enum class DiscoveryMethod { FixedBeacon = 10, MovingBeacon = 20, Self = 30 };

    // The lifeform's name in the game database.
    std::string selectedLifeform;
    DiscoveryMethod discoveryMethod = DiscoveryMethod::FixedBeacon;
    float beaconRepositionInterval = 1.0f;
    bool initiated = false;
    bool discovered = false;
    engine::Ref<engine::SceneObject> spawnedBeacon;
    engine::Ref<DiscoveryBeacon> beaconScript;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<engine::CircleCollider2D> thisCircleCollider2D;
    engine::Ref<engine::SceneObject> thisTransform;
    engine::Ref<GameManager> gameManager;
    engine::Ref<ExplorationManager> explorationManager;

    // Takes the beacon back and removes the marker: its lifeform needs finding no more.
    void DisableDiscovery();

    static void Reflect(engine::TypeBuilder<Discovery>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceBeacon();
    void DespawnBeacon();
    void LeaveEnabledList();
    engine::Routine FollowMarker();

    // Self mode: the body and collider this marker added (an object's own ones are never removed).
    bool addedBody_ = false;
    bool addedCollider_ = false;
    bool removed_ = false;
};
