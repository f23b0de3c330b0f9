#include "game/InGame/Exploration/DiscoveryScanner.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/InGame/Exploration/DiscoveryBeacon.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tutorial/TutorialManager.h"

void DiscoveryScanner::Reflect(engine::TypeBuilder<DiscoveryScanner>& t) {
    t.Field("gameManager", &DiscoveryScanner::gameManager)
        .Field("explorationManager", &DiscoveryScanner::explorationManager)
        .Field("scanInterval", &DiscoveryScanner::scanInterval)
        .Field("scanDistance", &DiscoveryScanner::scanDistance)
        .Field("discoveryLayers", &DiscoveryScanner::discoveryLayers);
}

void DiscoveryScanner::Awake() {
    thisTransform = &gameObject();
    jellyScript = GetComponent<Jelly>();
}

void DiscoveryScanner::Start() {
    // The player lives in a template: without scene links, the hub is found by its tag.
    if (!gameManager) gameManager = GameManager::Instance();
    if (!explorationManager && gameManager)
        explorationManager = gameManager->GetComponent<ExplorationManager>();
    if (explorationManager && explorationManager->remainingDiscoveries) StartRoutine(Scan());
}

engine::Routine DiscoveryScanner::Scan() {
    while (explorationManager && explorationManager->remainingDiscoveries) {
        ScanOnce();
        co_await engine::Seconds(scanInterval);
    }
}

void DiscoveryScanner::ScanOnce() {
    const Jelly* jelly = jellyScript.Get();
    if (!jelly || !jelly->born || jelly->isDead) return;
    if (gameManager && gameManager->tutorialManager && gameManager->tutorialManager->inTutorial) return;
    engine::Vector3 at = gameObject().transform.Position();
    engine::Physics2D::OverlapCircleAll({at.x, at.y}, scanDistance, hits_, discoveryLayers);
    for (engine::Collider2D* hit : hits_) {
        if (!explorationManager) return;
        engine::SceneObject& object = hit->gameObject();
        const std::string* name = nullptr;
        if (const DiscoveryBeacon* beacon = object.GetComponent<DiscoveryBeacon>())
            name = &beacon->beaconLifeform;
        else if (const Discovery* marker = object.GetComponent<Discovery>();
                 marker && marker->discoveryMethod == Discovery::DiscoveryMethod::Self)
            name = &marker->selectedLifeform;
        if (!name) continue;
        const auto* lifeform = explorationManager->FindLifeform(*name);
        if (lifeform && !explorationManager->CheckIfDiscovered(*lifeform))
            explorationManager->DiscoverLifeform(*lifeform, true);
    }
}
