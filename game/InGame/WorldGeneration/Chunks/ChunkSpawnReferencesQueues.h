#pragma once
#include <deque>

#include "engine/core/Vector3.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnReference.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnpointStar.h"

namespace Deeplume::WorldGeneration {

// The merged content of one chunk visit, emptied front first by the chunk's spawner.
struct ChunkSpawnReferencesQueues {
    std::deque<SpawnReference> FixedElements;
    std::deque<SpawnReference> Boulders;
    std::deque<SpawnpointStar> StarSpawnpoints;
    std::deque<engine::Vector3> PreySpawnpoints;
    std::deque<SpawnReference> MotileWildlife;
    std::deque<SpawnReference> SessileWildlife;
    std::deque<SpawnReference> SmallSessileWildlife;
};

}  // namespace Deeplume::WorldGeneration
