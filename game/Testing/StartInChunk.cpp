/*
 * Loads the scene named by `chunk` beside the running one, moves the chunk's root object to this
 * object's position and sets it up. Start checks the name and launches the Load routine, which
 * waits for the load to finish and gives up at the first step that fails. The root is looked up
 * through the hub's chunk loader, so the hub must exist by the time the load is done.
 */
#include "game/Testing/StartInChunk.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkActivator.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"

using Deeplume::WorldGeneration::Chunk;
using Deeplume::WorldGeneration::ChunkActivator;

void StartInChunk::Reflect(engine::TypeBuilder<StartInChunk>& t) {
    t.Field("chunk", &StartInChunk::chunk);
}

void StartInChunk::Start() {
    if (!world().scenes().SceneExists(chunk)) {
        engine::Log::Error("StartInChunk: no chunk scene " + chunk);
        return;
    }
    StartRoutine(Load());
}

engine::Routine StartInChunk::Load() {
    load_ = world().scenes().LoadSceneAsync(chunk, true);
    if (!load_) co_return;
    co_await engine::Until([this] { return load_->isDone(); });
    if (load_->failed()) {
        engine::Log::Error("StartInChunk: the chunk " + chunk + " did not load");
        co_return;
    }
    GameManager* hub = GameManager::Instance();
    auto* loader = hub ? hub->ChunkLoader() : nullptr;
    engine::SceneObject* root = loader ? loader->FindActiveChunk(chunk) : nullptr;
    if (!root) {
        engine::Log::Error("StartInChunk: the chunk " + chunk + " has no root by its name");
        co_return;
    }
    // The root is moved before it is activated and initialised, so both steps run with the chunk
    // already in its place.
    root->transform.SetPosition(transform().Position());
    if (auto* activator = root->GetComponent<ChunkActivator>()) activator->ActivateChunk();
    if (Chunk* c = root->GetComponentInChildren<Chunk>(true)) c->InitializeChunk();
}
