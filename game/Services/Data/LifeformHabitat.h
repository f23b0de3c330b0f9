#pragma once

#include "engine/core/FieldCodec.h"
#include "game/Services/Data/Biome.h"

namespace Deeplume::WorldGeneration {

// One biome a lifeform lives in: its chance per chunk visit and how many specimens it may fill there.
class LifeformHabitat {
public:
    LifeformHabitat() = default;
    LifeformHabitat(::Deeplume::WorldGeneration::Biome biome_, float probability_, int maximumSpecimens_)
        : biome(biome_), probability(probability_), maximumSpecimens(maximumSpecimens_) {}

    ::Deeplume::WorldGeneration::Biome Biome() const { return biome; }
    float Probability() const { return probability; }
    int MaximumSpecimens() const { return maximumSpecimens; }

    static void Fields(engine::StructFields<LifeformHabitat>& f) {
        f.Field("biome", &LifeformHabitat::biome)
            .Field("probability", &LifeformHabitat::probability)
            .Field("maximumSpecimens", &LifeformHabitat::maximumSpecimens);
    }

private:
    // 0 is no biome: a habitat authored without one is refused when the database loads.
    ::Deeplume::WorldGeneration::Biome biome = static_cast<::Deeplume::WorldGeneration::Biome>(0);
    float probability = 0.0f;
    int maximumSpecimens = 0;
};

}  // namespace Deeplume::WorldGeneration
