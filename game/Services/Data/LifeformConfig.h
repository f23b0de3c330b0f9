/*
 * Holds the settings of one lifeform as plain data behind read-only getters. The private fields
 * carry the defaults, Fields gives the codec a pointer to every one of them, and FromJson builds a
 * record through that same description. As an IDiscoverable the record answers with its ordinary
 * name, id and reward fields. The getters return what is stored, without clamping it or comparing
 * one field with another.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Vector2.h"
#include "game/Services/Data/IDiscoverable.h"
#include "game/Services/Data/LifeformAttitudeTowardsPlayer.h"
#include "game/Services/Data/LifeformDefensiveBehavior.h"
#include "game/Services/Data/LifeformHabitat.h"
#include "game/Services/Data/LifeformPhylum.h"
#include "game/Services/Data/LifeformSpawnType.h"
#include "game/Services/Data/RevelationMethod.h"
#include "game/Services/Data/SpawnProbabilityDifficultyBehaviour.h"

namespace Deeplume::NPC {

// One lifeform of the world, authored in the game database. Read-only once loaded.
class LifeformConfig : public Core::IDiscoverable {
public:
    // Public so that a record can be made empty first and filled afterwards, as FromJson does.
    LifeformConfig() = default;

    // Reads one configuration from its content form; for tools and tests that need a lifeform outside
    // the database. Empty (with the reason in `error`) when the JSON does not fit the record.
    static std::optional<LifeformConfig> FromJson(const nlohmann::json& j, std::string* error = nullptr);

    // IDiscoverable
    const std::string& Name() const override { return lifeformName; }
    int Id() const override { return uniqueId; }
    int DiscoveryReward() const override { return discoveryReward; }
    // Required by the interface; a configuration holds no discovery state, so the call changes
    // nothing.
    void Discover() override {}

    // Same string as Name(), under the name of the content key.
    const std::string& LifeformName() const { return lifeformName; }
    int UniqueId() const { return uniqueId; }
    // The one setter of the class. Id() and UniqueId() read the same field, so both follow the
    // change.
    void SetUniqueId(int id) { uniqueId = id; }
    Core::LifeformPhylum Phylum() const { return phylum; }
    ::RevelationMethod LifeformRevelationMethod() const { return revelationMethod; }
    // Reported and nothing more: no other method here treats a draft differently.
    bool Draft() const { return draft; }
    bool SpawnsDynamically() const { return spawnsDynamically; }
    WorldGeneration::LifeformSpawnType SpawnType() const { return spawnType; }
    int NumberOfVariants() const { return numberOfVariants; }
    float MinimumScale() const { return minimumScale; }
    float MaximumScale() const { return maximumScale; }
    // A reference into this record: it must not be used after the record is destroyed, and its
    // contents change when the record is assigned to.
    const std::vector<WorldGeneration::LifeformHabitat>& Habitats() const { return habitats; }
    WorldGeneration::SpawnProbabilityDifficultyBehaviour ProbabilityBehaviour() const {
        return probabilityBehaviour;
    }
    int MinimumSpawnDifficulty() const { return minimumSpawnDifficulty; }
    int MaximumSpawnDifficulty() const { return maximumSpawnDifficulty; }
    int MaximumSpecimensPerChunk() const { return maximumSpecimensPerChunk; }
    float Speed() const { return speed; }
    float EnergeticValue() const { return energeticValue; }
    bool PlayerIsEdible() const { return playerIsEdible; }
    LifeformAttitudeTowardsPlayer AttitudeTowardsPlayer() const { return attitudeTowardsPlayer; }
    // Other lifeforms by name; the configurations live in one table, so they refer to each other by key.
    const std::vector<std::string>& Preys() const { return preys; }
    // Names like the preys, not pointers, so a copied configuration carries no links into another
    // record.
    const std::vector<std::string>& Predators() const { return predators; }
    float VisionRange() const { return visionRange; }
    float Reactivity() const { return reactivity; }
    LifeformDefensiveBehavior DefensiveBehavior() const { return defensiveBehavior; }
    float AttackDamage() const { return attackDamage; }
    engine::Vector2 TimeBetweenAttacks() const { return timeBetweenAttacks; }

    // A member of the class because it takes pointers to the private fields.
    static void Fields(engine::StructFields<LifeformConfig>& f);

private:
    // The initializers from here on are the state of a new record and the starting point of
    // FromJson. A field added here also needs an entry in Fields.
    std::string lifeformName;
    int uniqueId = 0;
    // The enumerator numbered 0, which differs from each named phylum.
    Core::LifeformPhylum phylum = Core::LifeformPhylum::Null;
    ::RevelationMethod revelationMethod = ::RevelationMethod::Discoverable;
    int discoveryReward = 0;
    bool draft = false;
    bool spawnsDynamically = false;
    WorldGeneration::LifeformSpawnType spawnType = WorldGeneration::LifeformSpawnType::Motile;
    int numberOfVariants = 0;
    // Both bounds start at 1, so a new record spans a single scale, 1 to 1, not a zero size.
    float minimumScale = 1.0f;
    float maximumScale = 1.0f;
    std::vector<WorldGeneration::LifeformHabitat> habitats;
    WorldGeneration::SpawnProbabilityDifficultyBehaviour probabilityBehaviour =
        WorldGeneration::SpawnProbabilityDifficultyBehaviour::Fixed;
    int minimumSpawnDifficulty = 0;
    int maximumSpawnDifficulty = 0;
    int maximumSpecimensPerChunk = 0;
    float speed = 0.0f;
    float energeticValue = 0.0f;
    bool playerIsEdible = false;
    LifeformAttitudeTowardsPlayer attitudeTowardsPlayer = LifeformAttitudeTowardsPlayer::Neutral;
    std::vector<std::string> preys;
    std::vector<std::string> predators;
    float visionRange = 0.0f;
    float reactivity = 0.0f;
    LifeformDefensiveBehavior defensiveBehavior = LifeformDefensiveBehavior::Escape;
    float attackDamage = 0.0f;
    engine::Vector2 timeBetweenAttacks;
};

}  // namespace Deeplume::NPC
