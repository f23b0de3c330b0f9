#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/Services/Data/Biome.h"
#include "game/Services/Data/LifeformConfig.h"
#include "game/Services/Data/LifeformSpawnType.h"
#include "game/Services/Data/SpawnProbabilityDifficultyBehaviour.h"

namespace Deeplume::WorldGeneration {

// The lifeform configurations indexed for spawning: by spawn type and biome, by identifier, with the
// per-biome chances and maxima. Built once with the registry; answers each chunk set-up.
class WildlifeSpawnCache {
public:
    using Config = Deeplume::NPC::LifeformConfig;

    explicit WildlifeSpawnCache(const std::vector<Config>& configs);
    WildlifeSpawnCache(const WildlifeSpawnCache&) = delete;
    WildlifeSpawnCache& operator=(const WildlifeSpawnCache&) = delete;

    // The candidate tickets of each local biome: a lifeform that may live here now appears once per
    // specimen it may fill in that biome. Draws one chance per lifeform that passes the other tests.
    std::map<Biome, std::vector<int>> GetLocalWildlifeOfType(LifeformSpawnType type,
                                                             const std::vector<Biome>& localBiomes,
                                                             int currentDifficulty, bool zenModeActive) const;
    // The configurations of that type living in the biome, in database order; null when none.
    const std::vector<const Config*>* GetForBiome(LifeformSpawnType type, Biome biome) const;
    // The template to spawn: the name, followed by a drawn variant number when it has variants.
    std::string GetPoolItemName(int lifeformID) const;
    engine::Vector3 GetRandomScaleForLifeform(int lifeformID) const;
    // True when `count` specimens would be more than the lifeform may have in one chunk.
    bool MaxedForChunk(int lifeformID, int count) const;
    // The behaviour is part of the record but the chance is used as authored.
    static bool PassProbability(float probability, SpawnProbabilityDifficultyBehaviour behaviour);
    // The difficulty lies in the lifeform's spawn window (zen mode never changes it).
    static bool IsAppropriate(const Config& config, int currentDifficulty, bool zenModeActive);

    const Config* Get(int lifeformID) const;
    // Whether the pool "Wildlife" can make the template; a missing one is logged once, then skipped.
    bool HasTemplate(const std::string& templateName) const;

    // Whether the player has discovered the lifeform (for `Unlockable` ones); by default the current
    // saved game's answer. Tests put their own answer here.
    std::function<bool(const std::string&)> isLifeformDiscovered;
    // Whether a template of that name exists; by default the content's templates.
    std::function<bool(std::string_view)> templateExists;

private:
    std::map<Biome, std::vector<const Config*>>& MapOf(LifeformSpawnType type);
    const std::map<Biome, std::vector<const Config*>>& MapOf(LifeformSpawnType type) const;

    std::vector<Config> configs_;  // own copy: the maps below point into it
    std::unordered_map<int, const Config*> lifeformsByID;
    std::map<Biome, std::vector<const Config*>> motileWildlifeByBiome;
    std::map<Biome, std::vector<const Config*>> sessileWildlifeByBiome;
    std::map<Biome, std::vector<const Config*>> smallSessileWildlifeByBiome;
    std::unordered_map<int, int> variants;
    std::map<Biome, std::unordered_map<int, int>> maxPerBiome;
    std::map<Biome, std::unordered_map<int, float>> probabilitiesPerBiome;
    std::unordered_map<int, std::string> nameByID;
    std::unordered_map<int, int> maxPerChunkPerLifeformId;
    mutable std::unordered_map<std::string, bool> templateKnown_;
};

}  // namespace Deeplume::WorldGeneration
