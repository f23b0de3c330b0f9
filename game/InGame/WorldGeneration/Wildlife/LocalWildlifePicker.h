#pragma once
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnReference.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnpointRotBio.h"
#include "game/Services/Data/Biome.h"
#include "game/Services/Data/LifeformSpawnType.h"

namespace Deeplume::WorldGeneration {

class WildlifeSpawnCache;

// Chooses, at each chunk set-up, which lifeform stands on each wildlife spawn point of one type: per
// biome, by difficulty and discovery, within the per-biome and per-chunk maxima.
class LocalWildlifePicker {
public:
    // Motile points face the identity; sessile ones keep their wall's rotation.
    static std::deque<SpawnReference> PickLocalWildlife(LifeformSpawnType type, int currentDifficulty,
                                                        bool zenModeActive,
                                                        const std::vector<SpawnpointBio>& spawnpoints,
                                                        const WildlifeSpawnCache& spawnCache);
    static std::deque<SpawnReference> PickLocalWildlife(LifeformSpawnType type, int currentDifficulty,
                                                        bool zenModeActive,
                                                        const std::vector<SpawnpointRotBio>& spawnpoints,
                                                        const WildlifeSpawnCache& spawnCache);

    // The distinct biomes of the points, in order of first appearance.
    template <typename Point>
    static std::vector<Biome> ReadLocalBiomes(const std::vector<Point>& spawnpoints) {
        std::vector<Biome> biomes;
        for (const Point& p : spawnpoints)
            if (std::find(biomes.begin(), biomes.end(), p.Biome) == biomes.end()) biomes.push_back(p.Biome);
        return biomes;
    }

    // Draws tickets (removing each) until one belongs to a lifeform not yet at its chunk maximum;
    // -1 when the list runs out.
    static int PickRandomLocalLifeformID(std::vector<int>& lifeformIDs, const WildlifeSpawnCache& spawnCache,
                                         std::unordered_map<int, int>& spawnedCount);
};

}  // namespace Deeplume::WorldGeneration
