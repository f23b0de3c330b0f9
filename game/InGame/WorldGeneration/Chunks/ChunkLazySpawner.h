#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PooledRef.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnReferencesQueues.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkState.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnReference.h"

namespace engine {
class SpawnPool;
}

namespace Deeplume::WorldGeneration {

// Places one chunk visit's content from the named pools, a few items per frame, and returns it to the
// pools when the chunk is cleaned up. A chunk makes a new one at each set-up. Its lists hold handles on
// one spawn each, so an object that went back to its pool (a star collected, a creature eaten) and was
// spawned again elsewhere is never taken back by this chunk.
class ChunkLazySpawner {
public:
    static constexpr int kStarSpawnLimit = 980;
    static constexpr const char* kPreyTemplate = "BulbFish";
    static constexpr const char* kStarTemplate = "CollectibleStar";

    ChunkLazySpawner(engine::Vector3 chunkPosition, ChunkSpawnReferencesQueues spawnpointsQueues,
                     int maximumSpawnPerFrame);
    ~ChunkLazySpawner();
    ChunkLazySpawner(const ChunkLazySpawner&) = delete;
    ChunkLazySpawner& operator=(const ChunkLazySpawner&) = delete;

    // Places the next portion: the fixed elements, then the boulders, a few per call, then one of each
    // living kind and one star per call. True while content remains.
    bool SpawnNext();
    // Places everything at once (spawnStep stays as it is).
    void SpawnAll();
    bool HasNotFinishedSpawning() const { return spawnStep < 3; }
    // The door pieces of a chunk entered without a way back; none while the chunk is being cleared.
    void SpawnDoor(ChunkState chunkState, const std::vector<SpawnReference>& doorSpawnRefs);
    // Returns what this spawner placed to the pools, and sweeps the chunk's rectangle (relative to the
    // chunk's position) of loose elements and, with `includingWildlife`, of creatures, sparing the
    // parasites that ride the player.
    void DespawnAll(engine::Rect chunkBoundaries, bool includingWildlife);

    // Each returns true while its queue still holds items after the call.
    bool SpawnNextFixedElements();
    bool SpawnNextBoulders();
    bool SpawnNextPrey();
    bool SpawnNextStar();
    bool SpawnNextMotileLifeform();
    bool SpawnNextSessileLifeform();
    bool SpawnNextSmallSessileLifeform();

    // Each returns the placed object, or an empty handle when the pool gave nothing.
    engine::PooledRef Spawn(std::string_view poolName, const SpawnReference& reference);
    engine::PooledRef Spawn(std::string_view poolName, std::string_view templateName,
                            engine::Vector3 position);
    engine::PooledRef SpawnAndAddToList(std::string_view poolName, const SpawnReference& reference,
                                        std::vector<engine::PooledRef>& list);
    engine::PooledRef SpawnAndAddToList(std::string_view poolName, const SpawnpointStar& star);

    // What of each list is still out in its pool (for the state report and tests).
    size_t LiveFixedElements() const { return CountLive(spawnedFixedElements, fixedPool_); }
    size_t LiveStars() const { return CountLive(spawnedStars, loosePool_); }
    size_t LiveSessileWildlife() const { return CountLive(spawnedSessileWildlife, wildlifePool_); }

    // A collected star leaves the list, so the chunk's clean-up does not return it a second time.
    void RemoveStar(const engine::SceneObject* star);

    engine::Vector3 chunkPosition;
    ChunkSpawnReferencesQueues spawnQueues;
    int spawnStep = 0;  // 0 fixed elements, 1 boulders, 2 living content and stars, 3 done
    int maxSpawnPerFrame = 1;
    std::vector<engine::PooledRef> spawnedFixedElements;
    std::vector<engine::PooledRef> spawnedStars;
    std::vector<engine::PooledRef> spawnedSessileWildlife;
    int starSpawnLimit = kStarSpawnLimit;

private:
    engine::SpawnPool* PoolNamed(std::string_view poolName) const;
    static size_t CountLive(const std::vector<engine::PooledRef>& list, const engine::SpawnPool* pool);
    engine::PooledRef Place(engine::SpawnPool* pool, const SpawnReference& reference) const;
    bool SpawnNextOf(std::deque<SpawnReference>& queue, engine::SpawnPool* pool,
                     std::vector<engine::PooledRef>* list);

    // Taken once: the pools live as long as the world.
    engine::SpawnPool* fixedPool_ = nullptr;
    engine::SpawnPool* loosePool_ = nullptr;
    engine::SpawnPool* wildlifePool_ = nullptr;
};

}  // namespace Deeplume::WorldGeneration
