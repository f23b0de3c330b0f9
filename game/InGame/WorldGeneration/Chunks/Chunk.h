#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpoints.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkState.h"
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingArea.h"

class GameManager;

namespace Deeplume::WorldGeneration {

class ChunkLoader;
class ChunkLazySpawner;

// The chunk object of a chunk scene: its kind and content, its set-up when it is placed, the paced
// spawning of its content, the entry that unloads the chunks behind the player, and its clean-up.
class Chunk : public engine::Component {
public:
    enum class chunkTypes { Directional = 0, Puzzle = 10, Start = 20, Teleport = 30 };

    static constexpr int kStartChunkSpawnsPerStep = 100;
    static constexpr int kSpawnsPerStep = 5;

    Chunk();
    ~Chunk() override;

    chunkTypes chunkType = chunkTypes::Directional;
    ChunkState State() const { return state_; }
    bool generateReturn = false;
    float returnProbability = 0.0f;
    std::vector<SpawnReference> doorElements;
    // Relative to the chunk's position; width and height may be negative.
    engine::Rect chunkBoundaries;
    ChunkSpawnpoints spawnpoints;
    std::vector<ChunkVaryingArea> varyingAreas;

    int chunkIndex = 0;
    int chunkOrientation = 0;
    std::vector<int>* correspondingList = nullptr;
    engine::Vector3 chunkPosition;
    std::unique_ptr<ChunkLazySpawner> lazySpawner;
    bool buildDone = false;
    engine::Ref<engine::SceneObject> returnConnector;
    std::vector<engine::Ref<engine::SceneObject>> spawnedSessileWildlife;

    // Set-up after the chunk has been placed and activated (a start chunk: each time it is enabled).
    void InitializeChunk();
    // The world moved under the chunk: where its content is placed and swept up moves with it.
    void OnWorldShift(engine::Vector3 offset);
    bool initialized() const { return _initialized; }

    static void Reflect(engine::TypeBuilder<Chunk>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine GenerateChunk();
    // The scene this chunk came from, for messages.
    std::string SceneName() const;

    ChunkState state_ = ChunkState::Loaded;
    bool _initialized = false;
    engine::Transform* _transform = nullptr;
    engine::Ref<GameManager> _gameManager;
    ChunkLoader* _chunkLoader = nullptr;
};

}  // namespace Deeplume::WorldGeneration
