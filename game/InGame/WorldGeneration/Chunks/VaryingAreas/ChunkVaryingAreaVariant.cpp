/*
 * Turns an alternative's authoring name into difficulty and zen conditions once, at construction,
 * so that later checks compare plain values and never read the name again.
 */
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingAreaVariant.h"

#include <string>

#include "engine/core/Log.h"

namespace Deeplume::WorldGeneration {

ChunkVaryingAreaVariant::ChunkVaryingAreaVariant(std::string_view name, ChunkSpawnpoints group)
    : spawnableGroup(std::move(group)) {
    useDifficulty = ParseDifficultyRange(name, minDifficulty, maxDifficulty);
    useZen = IsZen(name);
    unreadableRange = !RangeIsReadable(name);
    if (unreadableRange)
        engine::Log::Warning("ChunkVaryingAreaVariant: the range of '" + std::string(name) +
                             "' is not two numbers around '/'; the variant is never picked");
}

bool ChunkVaryingAreaVariant::CheckDifficulty(int currentDifficulty) const {
    // Must come before the range test: "3/" parses to 3 and 0, which would otherwise pass as 3
    // with no upper bound.
    if (unreadableRange) return false;
    if (!useDifficulty) return true;
    return currentDifficulty >= minDifficulty && (maxDifficulty == 0 || currentDifficulty < maxDifficulty);
}

}  // namespace Deeplume::WorldGeneration
