#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider2D;
}
class ExplorationManager;
class GameManager;
class Jelly;

// On the player: every `scanInterval` seconds, discovers the lifeforms whose beacons (or Self markers)
// lie within `scanDistance`. It stops for good once nothing is left to discover.
class DiscoveryScanner : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<ExplorationManager> explorationManager;
    engine::Ref<Jelly> jellyScript;
    engine::Ref<engine::SceneObject> thisTransform;
    float scanInterval = 0.5f;
    float scanDistance = 2.0f;
    engine::LayerMask discoveryLayers;

    static void Reflect(engine::TypeBuilder<DiscoveryScanner>& t);
    void Awake() override;
    void Start() override;

private:
    engine::Routine Scan();
    void ScanOnce();

    std::vector<engine::Collider2D*> hits_;
};
