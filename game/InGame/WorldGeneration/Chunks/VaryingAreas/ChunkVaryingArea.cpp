/*
 * Narrows an area's variants to those that fit the difficulty and zen mode, draws one and returns
 * its group by reference, so the result is tied to the area's own list.
 */
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingArea.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

const Deeplume::WorldGeneration::ChunkSpawnpoints& ChunkVaryingArea::PickVariant(int currentDifficulty,
                                                                                 bool zenModeActive) const {
    // Static, so that the reference returned for an empty area stays valid after the call.
    static const Deeplume::WorldGeneration::ChunkSpawnpoints kNothing;
    if (areaVariants.empty()) {
        if (!reportedEmpty_) engine::Log::Warning("ChunkVaryingArea: an area without variants adds nothing");
        reportedEmpty_ = true;
        return kNothing;
    }
    std::vector<size_t> qualifying;
    for (size_t i = 0; i < areaVariants.size(); ++i)
        if (areaVariants[i].CheckCondition(currentDifficulty, zenModeActive)) qualifying.push_back(i);
    if (qualifying.empty()) return areaVariants.front().spawnableGroup;
    // The draw is over slots in the filtered list: if variants 0 and 2 qualify, slot 1 means
    // variant 2.
    size_t index =
        qualifying[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(qualifying.size())))];
    return areaVariants[index].spawnableGroup;
}
