#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "game/Events/Core/EventUnloadChunks.h"

class GameManager;
class TutorialManager;

namespace Deeplume::WorldGeneration {

class Teleconnector;

// The chunk streaming service owned by the hub: which chunk scene comes next, the free chunk numbers of
// each kind, the start chunk, the roots of the loaded chunks, unloading and the difficulty step.
class ChunkLoader {
public:
    static constexpr int kChunksPerKind = 27;
    static constexpr int kStartChunks = 6;
    static constexpr int kTeleportOrientation = -100;

    explicit ChunkLoader(GameManager* gameManager);
    ~ChunkLoader();
    ChunkLoader(const ChunkLoader&) = delete;
    ChunkLoader& operator=(const ChunkLoader&) = delete;

    // Free chunk numbers of each kind: a number leaves its list when its chunk is set up and comes back
    // at the end when the chunk is cleaned up.
    std::vector<int> UpChunks, RightChunks, DownChunks, LeftChunks, TeleportChunks;
    // Connectors whose chunk load is in flight; the hub's safe restart waits until none is left.
    std::vector<engine::Ref<engine::SceneObject>> ConnectorsLoading;
    // Roots of the loaded chunks, in order of registration.
    std::vector<engine::Ref<engine::SceneObject>> ActiveChunks;

    void Initialize();
    void ResetBuilder();

    // "S0" while the intro tutorial must play, else one of "S1" to "S6" drawn at random, loaded
    // additively with activation allowed at once. `loadAsync` has no effect.
    void LoadStartChunk(bool loadAsync = false);
    // The name of a scene to load for an orientation (0 up, 1 right, 2 down, 3 left, -100 teleport),
    // drawn uniformly from the free numbers of that kind. A name stays taken while its scene is loading
    // or loaded, so that two exits never load one scene twice; empty, with a warning, when no number
    // is free.
    std::string GetChunk(int orientation);
    // The registered root of that name, or none; entries whose object is gone are dropped on the way.
    engine::SceneObject* FindActiveChunk(std::string_view chunkName);
    // Unloads every registered chunk but `exceptChunk` (none: all of them), takes the difficulty step
    // and raises EventUnloadChunks.
    void UnloadChunks(engine::SceneObject* exceptChunk);
    // Starts a teleport from an exit hole; ignored while one is running.
    void NewTeleconnector(engine::Vector2 holePosition);
    // The single teleport sequence, none before the first teleport.
    std::unique_ptr<Teleconnector> teleconnector;

    // A drawn name whose load came to nothing (missing scene, no root under its name) is free again.
    void ReleaseChunkName(std::string_view sceneName);
    // A load given up because its connector's chunk unloaded first: a load still pending is cancelled,
    // a scene already built is unloaded and its root taken off ActiveChunks; the name is free again.
    void DiscardLoad(const engine::AsyncOperationPtr& load, std::string_view sceneName);
    // Called by a chunk root as its scene goes.
    void OnChunkRootRemoved(engine::SceneObject* root);

    // The free list a chunk number of that orientation belongs to; none for other values.
    std::vector<int>* FreeList(int orientation);
    // The loader's values for the --state snapshot.
    nlohmann::json StateJson() const;

private:
    void UnloadScene(const std::string& name);

    engine::Ref<GameManager> _gameManager;
    engine::Ref<TutorialManager> tutorialManager;
    EventUnloadChunks cachedEventUnloadChunks;
    // Scene names drawn and not yet gone.
    std::vector<std::string> takenNames_;
    // Scenes whose unload has been asked for, so that a second request is not made.
    std::vector<int> unloadingScenes_;
    std::vector<int> drawScratch_;
};

}  // namespace Deeplume::WorldGeneration
