#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

namespace Deeplume::WorldGeneration {

class ChunkLoader;

// The trigger zone at a chunk's exit. The first swim into it draws the next chunk scene for the way it
// faces, loads it beside this chunk with deferred activation, sets it up at the exit and lifts the fog
// wall that closed the exit meanwhile.
class Connector : public engine::Component {
public:
    enum class LoadState { Unloaded = 0, Loading = 1, Loaded = 2, Unloading = 3, Active = 4 };

    // One scene activates at a time among all connectors; the others wait at 0.9 until it has.
    static bool sceneActivating;

    bool returnConnector = false;
    LoadState loadState = LoadState::Unloaded;
    engine::AsyncOperationPtr asyncLoadOp;
    std::string newChunk;
    engine::Ref<engine::SceneObject> spawnedChunk;
    bool triggered = false;
    bool settingUp = false;
    engine::Ref<engine::SceneObject> spawnedBlocker;
    bool quitting = false;

    void Load();
    void TrySceneActivation();
    void ClearChunk();

    static void Reflect(engine::TypeBuilder<Connector>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine SetupSpawnedChunk();
    void SpawnBlocker();
    // Clears the shared activation flag if this connector is the one that set it.
    void ReleaseActivation();
    void LeaveConnectorsLoading();

    engine::Ref<GameManager> _gameManager;
    ChunkLoader* _chunkLoader = nullptr;
    engine::Transform* _transform = nullptr;
    bool setActivating_ = false;
    // The load just finished, kept until its chunk is set up so that an abandoned scene can be found.
    engine::AsyncOperationPtr finishedLoad_;
};

}  // namespace Deeplume::WorldGeneration
