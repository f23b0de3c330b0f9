/*
 * Describes a lifeform record to the field codec and builds a single record from JSON through that
 * description. Fields pairs each key with a member pointer. FromJson starts from the defaults in
 * the class, lets the codec write over them, and returns the whole record or none.
 */
#include "game/Services/Data/LifeformConfig.h"

#include "engine/core/FieldContext.h"

namespace Deeplume::NPC {

// The strings are the content keys: changing one loses touch with existing records, while renaming
// a C++ member only changes its pointer here. A new member needs its own entry, or the codec does
// not know of it.
void LifeformConfig::Fields(engine::StructFields<LifeformConfig>& f) {
    f.Field("lifeformName", &LifeformConfig::lifeformName)
        .Field("uniqueId", &LifeformConfig::uniqueId)
        .Field("phylum", &LifeformConfig::phylum)
        .Field("revelationMethod", &LifeformConfig::revelationMethod)
        .Field("discoveryReward", &LifeformConfig::discoveryReward)
        .Field("draft", &LifeformConfig::draft)
        .Field("spawnsDynamically", &LifeformConfig::spawnsDynamically)
        .Field("spawnType", &LifeformConfig::spawnType)
        .Field("numberOfVariants", &LifeformConfig::numberOfVariants)
        .Field("minimumScale", &LifeformConfig::minimumScale)
        .Field("maximumScale", &LifeformConfig::maximumScale)
        .Field("habitats", &LifeformConfig::habitats)
        .Field("probabilityBehaviour", &LifeformConfig::probabilityBehaviour)
        .Field("minimumSpawnDifficulty", &LifeformConfig::minimumSpawnDifficulty)
        .Field("maximumSpawnDifficulty", &LifeformConfig::maximumSpawnDifficulty)
        .Field("maximumSpecimensPerChunk", &LifeformConfig::maximumSpecimensPerChunk)
        .Field("speed", &LifeformConfig::speed)
        .Field("energeticValue", &LifeformConfig::energeticValue)
        .Field("playerIsEdible", &LifeformConfig::playerIsEdible)
        .Field("attitudeTowardsPlayer", &LifeformConfig::attitudeTowardsPlayer)
        .Field("preys", &LifeformConfig::preys)
        .Field("predators", &LifeformConfig::predators)
        .Field("visionRange", &LifeformConfig::visionRange)
        .Field("reactivity", &LifeformConfig::reactivity)
        .Field("defensiveBehavior", &LifeformConfig::defensiveBehavior)
        .Field("attackDamage", &LifeformConfig::attackDamage)
        .Field("timeBetweenAttacks", &LifeformConfig::timeBetweenAttacks);
}

std::optional<LifeformConfig> LifeformConfig::FromJson(const nlohmann::json& j, std::string* error) {
    LifeformConfig config;
    engine::FieldContext ctx;
    std::string err;
    // On failure the codec may have filled part of config; that part goes away with the local.
    if (!engine::FieldCodec<LifeformConfig>::Read(j, config, ctx, err)) {
        // Written on failure alone, so a caller's string keeps its earlier text after a successful
        // read.
        if (error) *error = err;
        return std::nullopt;
    }
    return config;
}

}  // namespace Deeplume::NPC
