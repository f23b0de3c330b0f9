/*
 * Builds the spawn queues for one chunk visit from the chunk's stored content. PickAndMerge puts
 * the base group first, lets PickVariants add one group per varying area, and hands the list to
 * MergeAsQueues. There fixed elements and boulders pass through whole, stars are drawn one by one,
 * prey is shuffled and thinned, and wildlife points are pooled by kind for LocalWildlifePicker.
 * Nothing is kept between calls apart from the state of the shared random generator, so the order
 * of the draws matters.
 */
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpointPickerAndMerger.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Wildlife/LocalWildlifePicker.h"
#include "game/InGame/WorldGeneration/Wildlife/WildlifeSpawnCache.h"
#include "game/Services/Tools/UTools.h"
#include "game/Services/Wildlife/Wildlife.h"

namespace Deeplume::WorldGeneration {

namespace {
constexpr float kPreyKeepDraw = 0.3f;

// Null when there is no hub or the hub has no wildlife service; MergeAsQueues then leaves the
// three wildlife queues empty.
const WildlifeSpawnCache* HubSpawnCache() {
    GameManager* hub = GameManager::Instance();
    return hub && hub->Wildlife() ? &hub->Wildlife()->SpawnCache() : nullptr;
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

ChunkSpawnReferencesQueues ChunkSpawnpointPickerAndMerger::PickAndMerge(
    int currentDifficulty, bool zenModeActive, const ChunkSpawnpoints& baseSpawnpoints,
    const std::vector<ChunkVaryingArea>& varyingAreas, const WildlifeSpawnCache* spawnCache) {
    std::vector<const ChunkSpawnpoints*> groups{&baseSpawnpoints};
    for (const ChunkSpawnpoints* picked : PickVariants(currentDifficulty, zenModeActive, varyingAreas))
        groups.push_back(picked);
    return MergeAsQueues(groups, currentDifficulty, zenModeActive, spawnCache);
}

std::vector<const ChunkSpawnpoints*> ChunkSpawnpointPickerAndMerger::PickVariants(
    int currentDifficulty, bool zenModeActive, const std::vector<ChunkVaryingArea>& varyingAreas) {
    std::vector<const ChunkSpawnpoints*> picked;
    picked.reserve(varyingAreas.size());
    for (const ChunkVaryingArea& area : varyingAreas)
        picked.push_back(&area.PickVariant(currentDifficulty, zenModeActive));
    return picked;
}

float ChunkSpawnpointPickerAndMerger::GetStarRarity(int currentDifficulty) {
    // The clamp keeps t within 0 to 1. Difficulty 50 gives t = 0.25 and a rarity of 0.55, 100
    // gives 0.5, and 300 counts as 200.
    float t = static_cast<float>(std::clamp(currentDifficulty, 0, 200)) / 200.0f;
    return 0.6f + (0.4f - 0.6f) * t;
}

std::vector<engine::Vector3> ChunkSpawnpointPickerAndMerger::ThinPrey(std::vector<engine::Vector3> remaining,
                                                                      const std::function<float()>& draw) {
    // Rounded down: 5 positions give 2, and a single one gives 0, so a lone position that fails
    // its draw is not brought back.
    const size_t half = remaining.size() / 2;
    std::vector<engine::Vector3> chosen;
    std::vector<engine::Vector3> left;
    for (const engine::Vector3& p : remaining) {
        if (draw() > kPreyKeepDraw)
            chosen.push_back(p);
        else
            left.push_back(p);
    }
    // The top-up goes one past half. With 10 positions and 3 kept, half is 5 and the loop stops at
    // 6; with exactly 5 kept nothing is added.
    if (chosen.size() < half)
        for (size_t i = 0; i < left.size() && chosen.size() <= half; ++i) chosen.push_back(left[i]);
    return chosen;
}

ChunkSpawnReferencesQueues ChunkSpawnpointPickerAndMerger::MergeAsQueues(
    const std::vector<const ChunkSpawnpoints*>& groups, int currentDifficulty, bool zenModeActive,
    const WildlifeSpawnCache* spawnCache) {
    ChunkSpawnReferencesQueues queues;
    const float rarity = GetStarRarity(currentDifficulty);
    std::vector<engine::Vector3> prey;
    std::vector<SpawnpointBio> motile;
    std::vector<SpawnpointRotBio> sessile, smallSessile;
    for (const ChunkSpawnpoints* group : groups) {
        if (!group) continue;
        queues.FixedElements.insert(queues.FixedElements.end(), group->FixedElements.begin(),
                                    group->FixedElements.end());
        queues.Boulders.insert(queues.Boulders.end(), group->Boulders.begin(), group->Boulders.end());
        for (const SpawnpointStar& star : group->StarSpawnpoints)
            if (engine::Random::Value() >= rarity) queues.StarSpawnpoints.push_back(star);
        Append(prey, group->PreySpawnpoints);
        Append(motile, group->MotileWildlifeSpawnpoints);
        Append(sessile, group->SessileWildlifeSpawnpoints);
        Append(smallSessile, group->SmallSessileWildlifeSpawnpoints);
    }

    // ThinPrey refills from the front of what it left out, so without the shuffle the base group's
    // positions would be favoured over the variants'.
    UTools::Shuffle(prey);
    for (const engine::Vector3& p : ThinPrey(std::move(prey), [] { return engine::Random::Value(); }))
        queues.PreySpawnpoints.push_back(p);

    // A cache passed by the caller wins over the hub's.
    if (!spawnCache) spawnCache = HubSpawnCache();
    if (spawnCache) {
        // Sessile, small sessile, motile: swapping these calls changes what a given seed produces.
        queues.SessileWildlife = LocalWildlifePicker::PickLocalWildlife(
            LifeformSpawnType::Sessile, currentDifficulty, zenModeActive, sessile, *spawnCache);
        queues.SmallSessileWildlife = LocalWildlifePicker::PickLocalWildlife(
            LifeformSpawnType::SmallSessile, currentDifficulty, zenModeActive, smallSessile, *spawnCache);
        queues.MotileWildlife = LocalWildlifePicker::PickLocalWildlife(
            LifeformSpawnType::Motile, currentDifficulty, zenModeActive, motile, *spawnCache);
    }
    return queues;
}

}  // namespace Deeplume::WorldGeneration
