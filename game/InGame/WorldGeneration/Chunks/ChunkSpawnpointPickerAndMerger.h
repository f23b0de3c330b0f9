#pragma once
#include <vector>

#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnReferencesQueues.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpoints.h"
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingArea.h"

namespace Deeplume::WorldGeneration {

// Turns a chunk's stored content into the queues of one visit: the base group plus one picked
// alternative per varying area, thinned and merged for the current difficulty.
class ChunkSpawnpointPickerAndMerger {
public:
    static ChunkSpawnReferencesQueues PickAndMerge(int currentDifficulty, bool zenModeActive,
                                                   const ChunkSpawnpoints& baseSpawnpoints,
                                                   const std::vector<ChunkVaryingArea>& varyingAreas);
};

}  // namespace Deeplume::WorldGeneration
