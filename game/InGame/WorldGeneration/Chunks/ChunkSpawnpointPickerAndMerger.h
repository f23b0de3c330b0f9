#pragma once
#include <functional>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnReferencesQueues.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpoints.h"
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingArea.h"

namespace Deeplume::WorldGeneration {

class WildlifeSpawnCache;

// Turns a chunk's stored content into the queues of one visit: the base group plus one picked
// alternative per varying area, thinned and merged for the current difficulty. The random draws come in
// a fixed order (variants, stars, prey, then the three wildlife picks), so a seed replays a visit.
class ChunkSpawnpointPickerAndMerger {
public:
    // `spawnCache` chooses the wildlife; null takes the hub's (and no hub means no wildlife).
    static ChunkSpawnReferencesQueues PickAndMerge(int currentDifficulty, bool zenModeActive,
                                                   const ChunkSpawnpoints& baseSpawnpoints,
                                                   const std::vector<ChunkVaryingArea>& varyingAreas,
                                                   const WildlifeSpawnCache* spawnCache = nullptr);
    // One group per area, in area order.
    static std::vector<const ChunkSpawnpoints*> PickVariants(
        int currentDifficulty, bool zenModeActive, const std::vector<ChunkVaryingArea>& varyingAreas);
    static ChunkSpawnReferencesQueues MergeAsQueues(const std::vector<const ChunkSpawnpoints*>& groups,
                                                    int currentDifficulty, bool zenModeActive,
                                                    const WildlifeSpawnCache* spawnCache = nullptr);
    // The draw a star point must reach to be used: 0.6 at difficulty 0 down to 0.4 at 200 and beyond.
    static float GetStarRarity(int currentDifficulty);
    // The prey walk over an already shuffled list: each position is kept when `draw` gives more than
    // 0.3, and when fewer than half were kept the rest are added in order until more than half are.
    static std::vector<engine::Vector3> ThinPrey(std::vector<engine::Vector3> shuffled,
                                                 const std::function<float()>& draw);
};

}  // namespace Deeplume::WorldGeneration
