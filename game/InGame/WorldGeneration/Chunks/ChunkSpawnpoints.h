/*
 * Describes one group of things a chunk can spawn, as separate lists by kind, together with the
 * table that maps each list to its stored name. A chunk's base content and each alternative of a
 * varying area share this type, which lets ChunkSpawnpointPickerAndMerger join them list by list.
 */
#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Vector3.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnReference.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnpointRotBio.h"
#include "game/InGame/WorldGeneration/Generic/Spawnpoints/SpawnpointStar.h"

namespace Deeplume::WorldGeneration {

// One group of a chunk's content, as stored in its scene; positions are relative to the chunk.
struct ChunkSpawnpoints {
    std::vector<SpawnReference> FixedElements;
    std::vector<SpawnReference> Boulders;
    std::vector<SpawnpointStar> StarSpawnpoints;
    std::vector<engine::Vector3> PreySpawnpoints;
    std::vector<SpawnpointBio> MotileWildlifeSpawnpoints;
    std::vector<SpawnpointRotBio> SessileWildlifeSpawnpoints;
    std::vector<SpawnpointRotBio> SmallSessileWildlifeSpawnpoints;

    // True only when every list is empty. A new list has to be added here, in Fields and in
    // MergeAsQueues, or its content is overlooked in one of them.
    bool empty() const {
        return FixedElements.empty() && Boulders.empty() && StarSpawnpoints.empty() &&
               PreySpawnpoints.empty() && MotileWildlifeSpawnpoints.empty() &&
               SessileWildlifeSpawnpoints.empty() && SmallSessileWildlifeSpawnpoints.empty();
    }

    // The strings are the keys the lists are stored under, so renaming one loses touch with scenes
    // already saved.
    static void Fields(engine::StructFields<ChunkSpawnpoints>& f) {
        f.Field("FixedElements", &ChunkSpawnpoints::FixedElements)
            .Field("Boulders", &ChunkSpawnpoints::Boulders)
            .Field("StarSpawnpoints", &ChunkSpawnpoints::StarSpawnpoints)
            .Field("PreySpawnpoints", &ChunkSpawnpoints::PreySpawnpoints)
            .Field("MotileWildlifeSpawnpoints", &ChunkSpawnpoints::MotileWildlifeSpawnpoints)
            .Field("SessileWildlifeSpawnpoints", &ChunkSpawnpoints::SessileWildlifeSpawnpoints)
            .Field("SmallSessileWildlifeSpawnpoints", &ChunkSpawnpoints::SmallSessileWildlifeSpawnpoints);
    }
};

}  // namespace Deeplume::WorldGeneration
