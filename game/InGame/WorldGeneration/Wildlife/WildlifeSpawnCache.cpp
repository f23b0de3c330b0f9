/*
 * Turns the list of lifeform configurations into lookup maps in the constructor, then answers
 * spawn queries from them. A chunk set-up asks for the tickets of its biomes, then uses a ticket's
 * identifier to get the template name, the scale and the chunk limit. Discovery and template
 * existence go through replaceable functions, so those answers can come from elsewhere. Only the
 * record of known templates changes after construction.
 */
#include "game/InGame/WorldGeneration/Wildlife/WildlifeSpawnCache.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "tovek/ExtensionMethods/IntExtensions.h"

namespace Deeplume::WorldGeneration {

namespace {
// Without a saver the lifeform counts as undiscovered, which keeps unlockable ones out of the
// tickets.
bool DiscoveredInSavedGame(const std::string& lifeformName) {
    using Deeplume::Services::GameSaving::GameSaver;
    GameSaver* saver = GameSaver::Instance();
    return saver && saver->CurrentSavedGame().IsLifeformDiscovered(lifeformName);
}
}  // namespace

WildlifeSpawnCache::WildlifeSpawnCache(const std::vector<Config>& configs)
    : isLifeformDiscovered(DiscoveredInSavedGame),
      templateExists([](std::string_view name) { return engine::TemplateExists(std::string(name)); }),
      configs_(configs) {
    // The loop must walk the member copy, not the argument: the maps keep addresses of its
    // elements. For the same reason `configs_` must not grow or be reassigned later.
    for (const Config& config : configs_) {
        auto& byBiome = MapOf(config.SpawnType());
        for (const auto& habitat : config.Habitats()) byBiome[habitat.Biome()].push_back(&config);
        // Only positive counts are entered, so a missing key tells GetPoolItemName to use the
        // plain name.
        if (config.NumberOfVariants() > 0) variants[config.UniqueId()] = config.NumberOfVariants();
        // When two configurations share an identifier, the later one wins in the maps keyed by it,
        // though both stay in the biome lists.
        lifeformsByID[config.UniqueId()] = &config;
        nameByID[config.UniqueId()] = config.LifeformName();
        maxPerChunkPerLifeformId[config.UniqueId()] = config.MaximumSpecimensPerChunk();
        for (const auto& habitat : config.Habitats()) {
            maxPerBiome[habitat.Biome()][config.UniqueId()] = habitat.MaximumSpecimens();
            probabilitiesPerBiome[habitat.Biome()][config.UniqueId()] = habitat.Probability();
        }
    }
}

std::map<Biome, std::vector<const WildlifeSpawnCache::Config*>>& WildlifeSpawnCache::MapOf(
    LifeformSpawnType type) {
    switch (type) {
        case LifeformSpawnType::Motile:
            return motileWildlifeByBiome;
        case LifeformSpawnType::Sessile:
            return sessileWildlifeByBiome;
        // Any type other than motile or sessile is filed with the small sessile ones.
        default:
            return smallSessileWildlifeByBiome;
    }
}

const std::map<Biome, std::vector<const WildlifeSpawnCache::Config*>>& WildlifeSpawnCache::MapOf(
    LifeformSpawnType type) const {
    // Shares the switch above; the cast is undone by the const return type, and nothing is written
    // on the way.
    return const_cast<WildlifeSpawnCache*>(this)->MapOf(type);
}

const std::vector<const WildlifeSpawnCache::Config*>* WildlifeSpawnCache::GetForBiome(LifeformSpawnType type,
                                                                                      Biome biome) const {
    const auto& byBiome = MapOf(type);
    auto it = byBiome.find(biome);
    return it == byBiome.end() ? nullptr : &it->second;
}

bool WildlifeSpawnCache::IsAppropriate(const Config& config, int currentDifficulty, bool) {
    return Tovek::Extensions::IntExtensions::IsBetweenZeroNoMax(
        currentDifficulty, config.MinimumSpawnDifficulty(), config.MaximumSpawnDifficulty());
}

bool WildlifeSpawnCache::PassProbability(float probability, SpawnProbabilityDifficultyBehaviour) {
    return engine::Random::Value() < probability;
}

std::map<Biome, std::vector<int>> WildlifeSpawnCache::GetLocalWildlifeOfType(
    LifeformSpawnType type, const std::vector<Biome>& localBiomes, int currentDifficulty,
    bool zenModeActive) const {
    std::map<Biome, std::vector<int>> tickets;
    for (Biome biome : localBiomes) {
        // Creating the list before any test gives each local biome an entry, even when no lifeform
        // qualifies.
        std::vector<int>& list = tickets[biome];
        const auto* configs = GetForBiome(type, biome);
        if (!configs) continue;
        // The constructor fills both maps from the same habitats as the biome lists, so at() finds
        // the biome here and the identifier below.
        const auto& chances = probabilitiesPerBiome.at(biome);
        const auto& maxima = maxPerBiome.at(biome);
        for (const Config* config : *configs) {
            // An empty `isLifeformDiscovered` function also leaves unlockable lifeforms out.
            if (config->LifeformRevelationMethod() == RevelationMethod::Unlockable &&
                !(isLifeformDiscovered && isLifeformDiscovered(config->LifeformName())))
                continue;
            if (!IsAppropriate(*config, currentDifficulty, zenModeActive)) continue;
            int id = config->UniqueId();
            if (!PassProbability(chances.at(id), config->ProbabilityBehaviour())) continue;
            // A maximum of 3 for identifier 7 appends 7, 7, 7, which gives it three times the
            // weight of a lifeform with a maximum of 1. The clamp comes before the cast because a
            // negative number would turn into a huge size.
            list.insert(list.end(), static_cast<size_t>(std::max(0, maxima.at(id))), id);
        }
    }
    return tickets;
}

std::string WildlifeSpawnCache::GetPoolItemName(int lifeformID) const {
    auto name = nameByID.find(lifeformID);
    // An unknown identifier gives an empty name.
    if (name == nameByID.end()) return {};
    auto v = variants.find(lifeformID);
    if (v == variants.end()) return name->second;
    // Variant numbers start at 0 and follow the name directly: the name "Kelp" with drawn number 1
    // gives "Kelp1".
    return name->second + std::to_string(engine::Random::Range(0, v->second));
}

engine::Vector3 WildlifeSpawnCache::GetRandomScaleForLifeform(int lifeformID) const {
    const Config* config = Get(lifeformID);
    if (!config) return engine::Vector3::one();
    // One draw serves all three axes, so the proportions are kept.
    float s = engine::Random::Range(config->MinimumScale(), config->MaximumScale());
    return {s, s, s};
}

bool WildlifeSpawnCache::MaxedForChunk(int lifeformID, int count) const {
    auto it = maxPerChunkPerLifeformId.find(lifeformID);
    // `count` includes the specimen about to be added: with a maximum of 2, a count of 2 passes
    // and 3 is too many. An unknown identifier is reported as maxed, so it cannot fill a chunk.
    return it == maxPerChunkPerLifeformId.end() || it->second < count;
}

const WildlifeSpawnCache::Config* WildlifeSpawnCache::Get(int lifeformID) const {
    auto it = lifeformsByID.find(lifeformID);
    return it == lifeformsByID.end() ? nullptr : it->second;
}

// The first answer for a name is kept for the life of the cache, which limits the warning to one
// per name. Replacing `templateExists` afterwards does not change names already asked about.
bool WildlifeSpawnCache::HasTemplate(const std::string& templateName) const {
    auto it = templateKnown_.find(templateName);
    if (it != templateKnown_.end()) return it->second;
    bool known = templateExists && templateExists(templateName);
    if (!known)
        engine::Log::Warning("Wildlife: no template '" + templateName +
                             "' in the pool \"Wildlife\"; its spawn points stay empty");
    templateKnown_.emplace(templateName, known);
    return known;
}

}  // namespace Deeplume::WorldGeneration
