/*
 * Picks a random name from the exploration manager's remaining list on each enabling and shows the
 * matching model as a child of this object. The first trigger contact reports that name, plays an
 * effect and a sound, and destroys the model. spawnedKohatora also serves as state: while it is
 * empty, contacts are ignored.
 */
#include "game/InGame/Collectibles/CollectibleKohatora.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"

void CollectibleKohatora::Reflect(engine::TypeBuilder<CollectibleKohatora>&) {}

void CollectibleKohatora::Awake() {
    gameManager = GameManager::Instance();
    if (gameManager) explorationManager = gameManager->GetComponent<ExplorationManager>();
    thisTransform = &gameObject();
}

void CollectibleKohatora::OnEnable() {
    spawnedKohatora.Reset();
    collected = false;
    randomKohatora.clear();
    // With nothing left to find, the object stays enabled but has no model, which makes the
    // trigger inert.
    if (!explorationManager || explorationManager->RemainingLegacyKohatoraTypesToFind.empty()) return;
    const auto& remaining = explorationManager->RemainingLegacyKohatoraTypesToFind;
    // The upper bound is exclusive: three names give an index from 0 to 2. The check for an empty
    // list above keeps this range valid.
    randomKohatora =
        remaining[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(remaining.size())))];
    if (randomKohatora.empty()) return;
    std::string resource = ModelFolder + randomKohatora;
    engine::Transform& at = gameObject().transform;
    engine::SceneObject* model = engine::Templates::Exists(resource)
                                     ? world().Instantiate(resource, at.Position(), at.Rotation(), &at)
                                     : nullptr;
    if (!model) {
        engine::Log::Warning("CollectibleKohatora: no model " + resource + "; the pickup hides itself.");
        gameObject().SetActive(false);
        return;
    }
    spawnedKohatora = model;
}

void CollectibleKohatora::OnTriggerEnter2D(engine::Collider2D&) {
    // No tag is compared, so whatever collider reaches this trigger collects the piece.
    if (!spawnedKohatora || collected) return;
    collected = true;
    if (randomKohatora.empty())
        engine::Log::Info("Random Kohatora is empty.");
    else if (explorationManager)
        explorationManager->DiscoverKohatora(randomKohatora);
    engine::SpawnPool& effects =
        engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
    if (engine::SceneObject* fx =
            effects.Spawn("KohatoraCollected_FX", gameObject().transform.Position()).Get())
        effects.Despawn(fx, EffectSeconds);
    engine::AudioSystem::Get().Play("Birth");
    DestroyModel();
}

void CollectibleKohatora::OnDisable() {
    DestroyModel();
}

void CollectibleKohatora::DestroyModel() {
    if (engine::SceneObject* model = spawnedKohatora.Get()) world().Destroy(model);
    // Collecting and disabling both come through here; with the reference emptied, the second call
    // finds nothing to destroy.
    spawnedKohatora.Reset();
}
