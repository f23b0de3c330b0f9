#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/Services/Data/LifeformConfig.h"

namespace Deeplume::WorldGeneration {
class WildlifeSpawnCache;
}

namespace Deeplume::Core {

// The lifeform registry owned by the hub, built once from the game database: finds a configuration by
// its lifeform name and holds the spawn cache that chooses each chunk's wildlife. A list that repeats a
// name or an identifier, or a lifeform that names a biome twice, cannot be registered: the registry
// stays empty (nothing spawns) and says why.
class Wildlife {
public:
    explicit Wildlife(const std::vector<Deeplume::NPC::LifeformConfig>& lifeformConfigs);
    ~Wildlife();

    // Null when the name is unknown.
    const Deeplume::NPC::LifeformConfig* GetLifeform(std::string_view lifeformName) const;
    const std::vector<Deeplume::NPC::LifeformConfig>& Lifeforms() const { return lifeforms_; }
    Deeplume::WorldGeneration::WildlifeSpawnCache& SpawnCache() const { return *spawnCache_; }
    // Empty when the list was registered; else the broken rule.
    const std::string& RefusalReason() const { return refusal_; }

    // The broken rule of a list of configurations, or empty when it can be registered.
    static std::string CheckInvariants(const std::vector<Deeplume::NPC::LifeformConfig>& lifeformConfigs);

private:
    std::vector<Deeplume::NPC::LifeformConfig> lifeforms_;
    std::unordered_map<std::string, size_t> lifeformsByName;
    std::unique_ptr<Deeplume::WorldGeneration::WildlifeSpawnCache> spawnCache_;
    std::string refusal_;
};

}  // namespace Deeplume::Core
