#pragma once
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnReferencesQueues.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkState.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnReference.h"

namespace Deeplume::WorldGeneration {

// Places one chunk visit's content from the named pools, a few items per frame, and returns it to the
// pools when the chunk is cleaned up. A chunk makes a new one at each set-up.
class ChunkLazySpawner {
public:
    ChunkLazySpawner(engine::Vector3 chunkPosition, ChunkSpawnReferencesQueues spawnpointsQueues,
                     int maximumSpawnPerFrame);

    // Places the next portion; true while content remains.
    bool SpawnNext();
    // Places everything at once.
    void SpawnAll();
    bool HasNotFinishedSpawning() const;
    // The door pieces of a chunk entered without a way back; none while the chunk is being cleared.
    void SpawnDoor(ChunkState chunkState, const std::vector<SpawnReference>& doorSpawnRefs);
    // Returns what this spawner placed to the pools; creatures only with `includingWildlife`.
    void DespawnAll(engine::Rect chunkBoundaries, bool includingWildlife);

    engine::Vector3 chunkPosition;
    ChunkSpawnReferencesQueues spawnQueues;
    int maxSpawnPerFrame = 1;
    std::vector<engine::Ref<engine::SceneObject>> spawnedFixedElements;
};

}  // namespace Deeplume::WorldGeneration
