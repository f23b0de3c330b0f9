#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Tutorial/TutorialManager.h"

namespace Deeplume::WorldGeneration {

ChunkLoader::ChunkLoader(GameManager* gameManager) : _gameManager(gameManager) {}

ChunkLoader::~ChunkLoader() = default;

Teleconnector& ChunkLoader::NewTeleconnector(engine::Vector2) {
    if (!teleconnector_) teleconnector_ = std::make_unique<Teleconnector>();
    return *teleconnector_;
}

void ChunkLoader::LoadStartChunk(bool) {
    bool tutorial = false;
    if (_gameManager && _gameManager->tutorialManager)
        tutorial = _gameManager->tutorialManager->MustPlayIntroTutorial;
    std::string scene = tutorial ? "S0" : "S" + std::to_string(engine::Random::Range(1, 7));
    engine::World* world = engine::World::Current();
    if (!world || !world->scenes().SceneExists(scene)) return;
    world->scenes().LoadSceneAsync(scene, true);
    loaded_.push_back(scene);
}

void ChunkLoader::UnloadChunks(engine::SceneObject* exceptChunk) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    std::string kept;
    if (exceptChunk)
        if (const engine::Scene* s = world->scenes().FindByHandle(exceptChunk->sceneHandle())) kept = s->name;
    std::vector<std::string> remaining;
    for (const std::string& name : loaded_) {
        if (!kept.empty() && name == kept)
            remaining.push_back(name);
        else
            world->scenes().UnloadSceneAsync(name);
    }
    loaded_.swap(remaining);
}

}  // namespace Deeplume::WorldGeneration
