#pragma once
#include <string>

#include "game/Services/Data/LegacyEncyclopediaCategory.h"

struct Animal;
struct AnemoneOrPlant;
namespace Deeplume::NPC {
class LifeformConfig;
}

// One discovery waiting for its toast. The records point into the hub's game database, which lives as
// long as the game scene and its toast queue.
struct DiscoveryEvent {
    LegacyEncyclopediaCategory legacyCategory = LegacyEncyclopediaCategory::Animalia;
    const Animal* animal = nullptr;
    const AnemoneOrPlant* anemoneOrPlant = nullptr;
    const Deeplume::NPC::LifeformConfig* Lifeform = nullptr;
    // The lifeform a Kohatora piece belongs to.
    std::string kohatora;
};
