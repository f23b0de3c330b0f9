/*
 * Assigns lifeforms to spawn points by drawing tickets. Both public overloads lead to one
 * template, which gets a ticket list per biome from the cache, visits the points in random order
 * and lets PickRandomLocalLifeformID draw for each. Points that get nothing are dropped, so the
 * result can be shorter than the list of points.
 */
#include "game/InGame/WorldGeneration/Wildlife/LocalWildlifePicker.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "engine/core/Random.h"
#include "game/InGame/WorldGeneration/Wildlife/WildlifeSpawnCache.h"
#include "game/Services/Tools/UTools.h"

namespace Deeplume::WorldGeneration {

namespace {

template <typename Point>
std::deque<SpawnReference> Pick(LifeformSpawnType type, int currentDifficulty, bool zenModeActive,
                                const std::vector<Point>& spawnpoints, const WildlifeSpawnCache& cache) {
    std::deque<SpawnReference> picked;
    if (spawnpoints.empty()) return picked;
    std::vector<Biome> biomes = LocalWildlifePicker::ReadLocalBiomes(spawnpoints);
    // A copy that belongs to this call: points of the same biome draw from one shared list and use
    // it up.
    std::map<Biome, std::vector<int>> tickets =
        cache.GetLocalWildlifeOfType(type, biomes, currentDifficulty, zenModeActive);
    // Shared by all biomes, so a lifeform found in two of them still has a single count for the
    // chunk.
    std::unordered_map<int, int> spawnedCount;

    std::vector<int> order(spawnpoints.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Tickets can run out before the points do; the shuffle spreads the empty points at random
    // instead of leaving them at the end of the list.
    UTools::Shuffle(order);

    // Indexed by the original point, so the result follows the order of spawnpoints and not the
    // shuffled one.
    std::vector<std::optional<SpawnReference>> placed(spawnpoints.size());
    for (int index : order) {
        const Point& point = spawnpoints[static_cast<size_t>(index)];
        // A biome missing from the map gets an empty list here, and its points are skipped.
        std::vector<int>& list = tickets[point.Biome];
        if (list.empty()) continue;
        int id = LocalWildlifePicker::PickRandomLocalLifeformID(list, cache, spawnedCount);
        if (id < 0) continue;
        std::string name = cache.GetPoolItemName(id);
        engine::Vector3 scale = cache.GetRandomScaleForLifeform(id);
        // A lifeform whose template is not made yet keeps its ticket spent but leaves the point empty.
        if (!cache.HasTemplate(name)) continue;
        engine::Quaternion rotation = engine::Quaternion::identity();
        // The compile-time test keeps point.Rotation out of the SpawnpointBio version, which uses
        // the identity for every type.
        if constexpr (std::is_same_v<Point, SpawnpointRotBio>)
            if (type != LifeformSpawnType::Motile) rotation = point.Rotation;
        placed[static_cast<size_t>(index)] = SpawnReference(std::move(name), point.Position, rotation, scale);
    }
    for (auto& reference : placed)
        if (reference) picked.push_back(std::move(*reference));
    return picked;
}

}  // namespace

std::deque<SpawnReference> LocalWildlifePicker::PickLocalWildlife(
    LifeformSpawnType type, int currentDifficulty, bool zenModeActive,
    const std::vector<SpawnpointBio>& spawnpoints, const WildlifeSpawnCache& spawnCache) {
    return Pick(type, currentDifficulty, zenModeActive, spawnpoints, spawnCache);
}

std::deque<SpawnReference> LocalWildlifePicker::PickLocalWildlife(
    LifeformSpawnType type, int currentDifficulty, bool zenModeActive,
    const std::vector<SpawnpointRotBio>& spawnpoints, const WildlifeSpawnCache& spawnCache) {
    return Pick(type, currentDifficulty, zenModeActive, spawnpoints, spawnCache);
}

int LocalWildlifePicker::PickRandomLocalLifeformID(std::vector<int>& lifeformIDs,
                                                   const WildlifeSpawnCache& spawnCache,
                                                   std::unordered_map<int, int>& spawnedCount) {
    // With tickets 7, 7 and 9 and a maximum of one for 7, drawing 7 twice returns it the first
    // time; the second call discards the other 7 and returns 9.
    while (!lifeformIDs.empty()) {
        int index = engine::Random::Range(0, static_cast<int>(lifeformIDs.size()));
        int id = lifeformIDs[static_cast<size_t>(index)];
        // Removed before the maximum is checked: counts only grow, so a refused lifeform cannot
        // qualify later in the same call, and the loop is sure to end.
        lifeformIDs.erase(lifeformIDs.begin() + index);
        int& count = spawnedCount[id];
        // Asks about the count this placement would bring, and the stored count rises only if the
        // lifeform is accepted.
        if (spawnCache.MaxedForChunk(id, count + 1)) continue;
        ++count;
        return id;
    }
    return -1;
}

}  // namespace Deeplume::WorldGeneration
