#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "Layout.h"

namespace chunkgen {

// The templates every chunk's spawner takes from its pools whatever the layout says.
inline constexpr const char* kSpawnerTemplates[] = {"CollectibleStar", "BulbFish", "ChunkDoor"};

// A built scene's spawn data, as the game's spawner will read it: every template named by a fixed
// element, boulder or door piece exists under `templatesDir`; every wildlife point names a biome of the
// game; every varying area has at least one variant, and every variant's range is one the game can
// pick (a minimum of 0 or more, a maximum of 0 or above the minimum).
void CheckSpawnData(const SceneEntry& entry, const nlohmann::json& scene,
                    const std::filesystem::path& templatesDir, std::vector<Problem>& problems);

}  // namespace chunkgen
