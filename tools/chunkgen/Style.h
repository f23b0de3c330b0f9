#pragma once
#include <array>
#include <string>

#include "Geometry.h"

namespace chunkgen {

using Rgba = std::array<float, 4>;

// How a biome's chunks look: the rock's colours and character, the silhouettes behind it and the tint
// of its light pools.
struct BiomeStyle {
    std::string biome;
    int biomeValue = 0;  // the biome's stored integer
    Rgba rockFill;
    Rgba rockRim;
    RockStyle rock;
    Rgba silhouette;
    int silhouettes = 4;  // how many stand behind a chunk
    float silhouetteSize = 3.0f;
    Rgba lightGlow;
};

// The style of a biome by its name; null for a name that is not a biome.
const BiomeStyle* FindBiomeStyle(const std::string& biome);

}  // namespace chunkgen
