/*
 * Adds a biome to a plain spawnpoint and describes both values to the field codec as one flat
 * record.
 */
#pragma once
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/Spawnpoint.h"
#include "game/Services/Data/Biome.h"

namespace Deeplume::WorldGeneration {

// A place for motile wildlife of one biome.
struct SpawnpointBio : Spawnpoint {
    Deeplume::WorldGeneration::Biome Biome = Biome::Arapoa;

    SpawnpointBio() = default;
    SpawnpointBio(engine::Vector3 position, Deeplume::WorldGeneration::Biome biome)
        : Spawnpoint(position), Biome(biome) {}

    // Hides the base's version without calling it, so the inherited position has to be listed here
    // again.
    static void Fields(engine::StructFields<SpawnpointBio>& f) {
        f.Field("Position", &SpawnpointBio::Position).Field("Biome", &SpawnpointBio::Biome);
    }
};

}  // namespace Deeplume::WorldGeneration
