/*
 * Sets how long a spawner waits and where it spawns: DrawPause stretches a range by Factor, and
 * PickPlace picks the transform.
 */
#include "game/InGame/Misc/SpawnPacing.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/InGame/GameManager.h"

float SpawnPacing::Factor(int difficulty, float slope) {
    if (difficulty < 0) return 2.5f;
    // The slope must be above 0. With a slope of 10, difficulty 5 gives 2.0, and 15 or more gives
    // 1.
    return 2.5f - std::min(static_cast<float>(difficulty) / slope, 1.5f);
}

void SpawnPacing::NormalizeRange(float& min, float& max, float floor) {
    min = std::max(min, floor);
    // With a floor of 1, the range 0.5 to 0.8 becomes 1 to 1.1.
    if (min > max) max = min + 0.1f;
}

float SpawnPacing::DrawPause(float min, float max, float slope, const GameManager* hub) {
    float f = Factor(hub ? hub->Difficulty : 0, slope);
    return engine::Random::Range(min * f, max * f);
}

const engine::Transform& SpawnPacing::PickPlace(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                                const engine::Transform& own) {
    // A list with a single point is not used.
    if (points.size() < 2) return own;
    const engine::SceneObject* p =
        points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
    return p ? p->transform : own;
}
