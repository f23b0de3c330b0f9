/*
 * Takes a list of lifeform configurations whole or not at all: the constructor runs the checks,
 * copies the list when no rule is broken, then builds the spawn cache and a name index from that
 * copy. An empty refusal text stands for success, and the first broken rule ends the check. The
 * copy has to be in place before the other two, since both are made from it.
 */
#include "game/Services/Wildlife/Wildlife.h"

#include <set>
#include <unordered_set>

#include "engine/core/Log.h"
#include "game/InGame/WorldGeneration/Wildlife/WildlifeSpawnCache.h"

namespace Deeplume::Core {

std::string Wildlife::CheckInvariants(const std::vector<Deeplume::NPC::LifeformConfig>& configs) {
    std::unordered_set<std::string> names;
    std::unordered_set<int> ids;
    for (const auto& config : configs) {
        const std::string& name = config.LifeformName();
        if (!names.insert(name).second) return "the lifeform name '" + name + "' is used twice";
        if (config.UniqueId() <= 0)
            return "'" + name + "' has the identifier " + std::to_string(config.UniqueId()) + ", not above 0";
        if (!ids.insert(config.UniqueId()).second)
            return "the identifier " + std::to_string(config.UniqueId()) + " of '" + name + "' is used twice";
        // Starts afresh for each configuration, so two lifeforms may share a biome.
        std::set<int> biomes;
        for (const auto& habitat : config.Habitats())
            if (!biomes.insert(static_cast<int>(habitat.Biome())).second)
                return "'" + name + "' lists the biome " + std::to_string(static_cast<int>(habitat.Biome())) +
                       " twice";
    }
    return {};
}

Wildlife::Wildlife(const std::vector<Deeplume::NPC::LifeformConfig>& lifeformConfigs)
    : refusal_(CheckInvariants(lifeformConfigs)) {
    if (refusal_.empty()) {
        lifeforms_ = lifeformConfigs;
    } else {
        engine::Log::Error("Wildlife: the lifeforms cannot be registered: " + refusal_ +
                           "; no wildlife will spawn");
    }
    // Made after a refusal too, from the empty list, because SpawnCache() dereferences the pointer
    // without a test.
    spawnCache_ = std::make_unique<Deeplume::WorldGeneration::WildlifeSpawnCache>(lifeforms_);
    // Stores positions in lifeforms_; the check has ruled out duplicate names, which emplace would
    // drop silently.
    for (size_t i = 0; i < lifeforms_.size(); ++i) lifeformsByName.emplace(lifeforms_[i].LifeformName(), i);
}

Wildlife::~Wildlife() = default;

const Deeplume::NPC::LifeformConfig* Wildlife::GetLifeform(std::string_view lifeformName) const {
    auto it = lifeformsByName.find(std::string(lifeformName));
    return it == lifeformsByName.end() ? nullptr : &lifeforms_[it->second];
}

}  // namespace Deeplume::Core
