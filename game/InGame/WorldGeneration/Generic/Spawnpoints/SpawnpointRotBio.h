#pragma once
#include "engine/core/Quaternion.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnpointBio.h"

namespace Deeplume::WorldGeneration {

// A place and facing for sessile or small sessile wildlife of one biome (anemones, plants on a wall).
struct SpawnpointRotBio : SpawnpointBio {
    engine::Quaternion Rotation = engine::Quaternion::identity();

    SpawnpointRotBio() = default;
    SpawnpointRotBio(engine::Vector3 position, engine::Quaternion rotation,
                     Deeplume::WorldGeneration::Biome biome)
        : SpawnpointBio(position, biome), Rotation(rotation) {}

    static void Fields(engine::StructFields<SpawnpointRotBio>& f) {
        f.Field("Position", &SpawnpointRotBio::Position)
            .Field("Biome", &SpawnpointRotBio::Biome)
            .Field("Rotation", &SpawnpointRotBio::Rotation);
    }
};

}  // namespace Deeplume::WorldGeneration
