#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class ExplorationManager;
class GameManager;

// A Kohatora piece lying in a chunk: when its chunk comes in it shows a piece of a lifeform that still
// has pieces to find, and the first touch collects it.
class CollectibleKohatora : public engine::Component {
public:
    static constexpr const char* ModelFolder = "Kohatora/Kohatora";
    static constexpr float EffectSeconds = 5.0f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<ExplorationManager> explorationManager;
    engine::Ref<engine::SceneObject> thisTransform;
    std::string randomKohatora;
    engine::Ref<engine::SceneObject> spawnedKohatora;
    bool collected = false;

    static void Reflect(engine::TypeBuilder<CollectibleKohatora>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void DestroyModel();
};
