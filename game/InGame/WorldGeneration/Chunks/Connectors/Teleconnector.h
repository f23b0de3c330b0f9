#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

class GameManager;

namespace engine {
class Transform;
}

namespace Deeplume::WorldGeneration {

class ChunkLoader;

// The teleport started by an exit hole: the screen fades to black while the player is pulled into the
// hole, every chunk goes, a teleport chunk (or every few teleports a puzzle chunk) loads at the world's
// origin, and once its content is in place the player and the camera are put there and the screen fades
// back in. One per game scene, made by the chunk loader on the first teleport and reused.
//
// Every step runs on the hub's routines and each of them ends: a pull cut short, a run that ends during
// the load, a scene whose root cannot be found or a chunk that never gets ready all finish the sequence
// with the screen faded back in (or left to the game over), so that the hub's safe restart, which waits
// for `Finished`, never waits for ever.
class Teleconnector {
public:
    enum class LoadState { Unloaded = 0, Loading = 1, Loaded = 2, Finished = 3 };

    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kFadeDelay = 0.1f;
    static constexpr float kPullDuration = 0.6f;
    static constexpr float kActivationProgress = 0.9f;
    // Teleports to a teleport chunk before the next puzzle chunk, drawn again after each puzzle chunk.
    static constexpr int kMinTeleportsBetweenPuzzles = 6;
    static constexpr int kMaxTeleportsBetweenPuzzles = 9;
    static constexpr int kPuzzleChunks = 4;

    // The activation flag of the teleport chain, apart from the connectors' own.
    static bool sceneActivating;

    Teleconnector();
    ~Teleconnector();
    Teleconnector(const Teleconnector&) = delete;
    Teleconnector& operator=(const Teleconnector&) = delete;

    engine::Ref<GameManager> gameManager;
    ChunkLoader* _chunkLoader = nullptr;
    engine::Ref<engine::SceneObject> player;
    engine::Vector3 curPos;
    int nextPuzzleCounter = 0;
    LoadState currentLoadState = LoadState::Unloaded;
    engine::AsyncOperationPtr asyncLoadOp;
    std::string newChunk;
    engine::Ref<engine::SceneObject> spawnedChunk;
    bool triggered = false;
    bool settingUp = false;
    engine::Tween playerTeleportTween;

    void StartConnection(GameManager* hub, ChunkLoader* loader, engine::SceneObject* playerObject,
                         engine::Vector2 holePosition);
    bool IsStateFinished() const { return currentLoadState == LoadState::Finished; }
    // The teleport's values for the --state snapshot.
    nlohmann::json StateJson() const;

    void FadeOut();
    void ClearEverything();
    void Load();
    void TrySceneActivation();
    void SetupSpawnedChunk();
    void FadeIn();

private:
    engine::Routine WaitForPull(uint64_t run);
    engine::Routine CheckState(uint64_t run);
    engine::Routine FinishWhenChunkSpawningFinished(uint64_t run);
    // The run ended while the scene loaded: the load is given up and the sequence finishes, so that the
    // safe restart can go ahead; the game-over window is left in view.
    void Abandon();
    void ReleaseActivation();
    void OnRestartRequest();
    bool Current(uint64_t run) const { return run == run_ && !restartRequested_; }

    // Each StartConnection is a new run of the sequence; routines of an older run stop at their next step.
    uint64_t run_ = 0;
    bool restartRequested_ = false;
    bool setActivating_ = false;
    uint64_t restartToken_ = 0;
    // The load just finished, kept until its chunk is set up so that an abandoned scene can be found.
    engine::AsyncOperationPtr finishedLoad_;
};

}  // namespace Deeplume::WorldGeneration
