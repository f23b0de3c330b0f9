#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingAreaVariant.h"

// An area of a chunk whose content is one of several alternatives, picked per visit by difficulty.
struct ChunkVaryingArea {
    std::vector<Deeplume::WorldGeneration::ChunkVaryingAreaVariant> areaVariants;

    ChunkVaryingArea() = default;
    explicit ChunkVaryingArea(std::vector<Deeplume::WorldGeneration::ChunkVaryingAreaVariant> variants)
        : areaVariants(std::move(variants)) {}

    const std::vector<Deeplume::WorldGeneration::ChunkVaryingAreaVariant>& GetAreaVariants() const {
        return areaVariants;
    }

    // One of the variants that qualify, drawn uniformly; the first when none does. An area without any
    // variant adds nothing (and says so once).
    const Deeplume::WorldGeneration::ChunkSpawnpoints& PickVariant(int currentDifficulty,
                                                                   bool zenModeActive) const;

    static void Fields(engine::StructFields<ChunkVaryingArea>& f) {
        f.Field("areaVariants", &ChunkVaryingArea::areaVariants);
    }

private:
    mutable bool reportedEmpty_ = false;
};
