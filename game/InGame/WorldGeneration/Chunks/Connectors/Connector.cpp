/*
 * Runs a chunk exit from the player's touch to the opened passage. OnTriggerEnter2D calls Load,
 * which draws a scene name and starts a held-back load; FixedUpdate then moves loadState from
 * Loading to Loaded and starts SetupSpawnedChunk, which places and initialises the new chunk and
 * lifts the fog. OnEnable resets all of this for the next use, and OnDisable undoes whatever stage
 * was reached. Two things are shared with other connectors: the static activation flag and the
 * loader's ConnectorsLoading list, and both must be given back on every way out.
 */
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkActivator.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/Services/Tools/TransformUtilities.h"

namespace Deeplume::WorldGeneration {

namespace {
constexpr const char* kBlockingFog = "BlockingFog";
constexpr float kActivationProgress = 0.9f;
}  // namespace

// Teleconnector has a flag of its own, so the two kinds of load do not wait for each other here.
bool Connector::sceneActivating = false;

void Connector::Reflect(engine::TypeBuilder<Connector>& t) {
    t.Field("returnConnector", &Connector::returnConnector);
    t.Message("Load", &Connector::Load);
    // FixedUpdate starts the routine by this name, so the two strings must stay the same.
    t.Routine("SetupSpawnedChunk", &Connector::SetupSpawnedChunk);
}

void Connector::Awake() {
    _gameManager = GameManager::Instance();
    _chunkLoader = _gameManager ? _gameManager->ChunkLoader() : nullptr;
    _transform = &transform();
}

void Connector::ReleaseActivation() {
    // Without the ownership test, a connector being disabled would clear the flag while another
    // one's scene is still activating.
    if (setActivating_) sceneActivating = false;
    setActivating_ = false;
}

// Also drops entries whose object is gone, as these would hold up the safe restart for good.
// Calling it when this connector is not listed does no harm.
void Connector::LeaveConnectorsLoading() {
    if (!_chunkLoader || !_gameManager) return;
    std::erase_if(_chunkLoader->ConnectorsLoading, [this](const engine::Ref<engine::SceneObject>& c) {
        return !c || c.Get() == &gameObject();
    });
}

void Connector::SpawnBlocker() {
    spawnedBlocker = engine::Pools::Get(world())
                         .Pool(Constants::SpawnPoolNames::System)
                         .Spawn(kBlockingFog, _transform->Position(), _transform->Rotation());
}

void Connector::OnEnable() {
    triggered = false;
    settingUp = false;
    spawnedChunk = {};
    // Must come before the operation is dropped: a flag left set would stop all connectors from
    // activating their scenes.
    if (asyncLoadOp && asyncLoadOp->allowActivation) ReleaseActivation();
    asyncLoadOp.reset();
    finishedLoad_.reset();
    loadState = LoadState::Unloaded;
    if (returnConnector) SpawnBlocker();
}

void Connector::Start() {
    // A scene connector closes its exit once per scene load; a pooled return connector gets a new wall
    // at every spawn (OnEnable).
    if (!returnConnector) SpawnBlocker();
}

void Connector::OnTriggerEnter2D(engine::Collider2D&) {
    // No tag is tested: the trigger's layer lets only the player reach it.
    if (triggered || loadState != LoadState::Unloaded) return;
    Load();
    // Set even when Load found no free chunk, so such an exit is not tried again until OnEnable
    // resets it.
    triggered = true;
}

void Connector::Load() {
    if (!enabled() || loadState != LoadState::Unloaded || !_chunkLoader || !_gameManager) return;
    _chunkLoader->ConnectorsLoading.emplace_back(&gameObject());
    int orientation = Utilities::TransformUtilities::GetOrientation(*_transform);
    newChunk = _chunkLoader->GetChunk(orientation);
    if (newChunk.empty()) {
        // No chunk to go to: the exit stays closed, and nothing is left for the safe restart to wait for.
        LeaveConnectorsLoading();
        return;
    }
    loadState = LoadState::Loading;
    asyncLoadOp = world().scenes().LoadSceneAsync(newChunk, true);
    // Holds the built scene back until TrySceneActivation finds the shared flag free.
    asyncLoadOp->allowActivation = false;
}

// Tried again on each fixed step while loading, so a connector that finds the flag taken simply
// waits its turn.
void Connector::TrySceneActivation() {
    if (!asyncLoadOp || asyncLoadOp->allowActivation || sceneActivating ||
        asyncLoadOp->progress() < kActivationProgress)
        return;
    sceneActivating = true;
    setActivating_ = true;
    asyncLoadOp->allowActivation = true;
}

// Each call takes one step at most: the step that sees the load finish sets Loaded, and the next
// one starts the set-up. settingUp keeps the routine from being started twice.
void Connector::FixedUpdate() {
    if (loadState == LoadState::Loading) {
        TrySceneActivation();
        // Returning here keeps the activation flag held until the scene is completely loaded.
        if (asyncLoadOp && !asyncLoadOp->isDone()) return;
        finishedLoad_ = std::move(asyncLoadOp);
        asyncLoadOp.reset();
        loadState = LoadState::Loaded;
        ReleaseActivation();
    } else if (loadState == LoadState::Loaded && !settingUp) {
        settingUp = true;
        StartRoutine("SetupSpawnedChunk");
    }
}

engine::Routine Connector::SetupSpawnedChunk() {
    co_await engine::NextFrame();
    LeaveConnectorsLoading();
    // From here on the chunk is looked up by name through its registered root, and OnDisable no
    // longer has a finished load to discard.
    finishedLoad_.reset();
    if (!_chunkLoader || !_gameManager) co_return;
    engine::SceneObject* root = _chunkLoader->FindActiveChunk(newChunk);
    if (!root) {
        // The scene failed to load or has no root by its name: the exit stays closed.
        _chunkLoader->ReleaseChunkName(newChunk);
        co_return;
    }
    spawnedChunk = root;
    // The root is moved to the exit before activation and initialisation, since stored spawn
    // positions are relative to the chunk.
    root->transform.SetPosition(_transform->Position());
    if (auto* activator = root->GetComponent<ChunkActivator>()) activator->ActivateChunk();
    if (Chunk* chunk = root->GetComponentInChildren<Chunk>(true))
        chunk->InitializeChunk();
    else
        engine::Log::Error("Connector: no Chunk component was found on " + root->name);
    loadState = LoadState::Active;
    if (spawnedBlocker)
        if (auto* fog = spawnedBlocker->GetComponent<BlockingFog>()) fog->Unblock();
}

void Connector::OnDisable() {
    if (!quitting && asyncLoadOp && !asyncLoadOp->isDone())
        engine::Log::Error(
            "Connector: chunk unloaded with its asynchronous operation still active; chunks must not be "
            "disabled before their asynchronous operations are complete");
    if (loadState != LoadState::Unloaded) {
        // Once the chunk is set up it lives on without this connector, so only the link is
        // dropped. Before that, nobody else would clean up the load, and it is discarded.
        if (spawnedChunk) {
            ClearChunk();
        } else if (!quitting && (asyncLoadOp || finishedLoad_)) {
            // The chunk holding this exit went before the next one was set up (the player turned back,
            // or everything was unloaded): the load is given up and nothing of it stays behind.
            ReleaseActivation();
            if (_chunkLoader && _gameManager)
                _chunkLoader->DiscardLoad(asyncLoadOp ? asyncLoadOp : finishedLoad_, newChunk);
            asyncLoadOp.reset();
            finishedLoad_.reset();
            loadState = LoadState::Unloaded;
        }
    }
    if (!quitting) LeaveConnectorsLoading();
    // A wall that is no longer active is left alone, so it is not handed to the pool a second
    // time.
    if (!quitting && spawnedBlocker && spawnedBlocker->activeSelf()) {
        engine::Pools::Get(world()).Pool(Constants::SpawnPoolNames::System).Despawn(spawnedBlocker.Get());
        spawnedBlocker = {};
    }
}

// Forgets the spawned chunk without unloading it; unloading is the loader's work.
void Connector::ClearChunk() {
    if (!spawnedChunk) return;
    spawnedChunk = {};
    ReleaseActivation();
    asyncLoadOp.reset();
    loadState = LoadState::Unloaded;
}

// Makes the OnDisable that follows skip the loader and the pools.
void Connector::OnApplicationQuit() {
    quitting = true;
}

}  // namespace Deeplume::WorldGeneration
