#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class GameManager;

// What the level spawners (boulder falls, vents) share: pauses that shorten as the run gets harder, and
// the place of each spawn.
class SpawnPacing {
public:
    // 2.5 at difficulty 0 (and below), falling by 1 every `slope` difficulties to 1 at 1.5 x `slope`.
    static float Factor(int difficulty, float slope);
    // Raises `min` to `floor`; a range given backwards becomes the minimum and a tenth more.
    static void NormalizeRange(float& min, float& max, float floor);
    // A pause drawn in the range stretched by the factor of the hub's difficulty (0 without a hub).
    static float DrawPause(float min, float max, float slope, const GameManager* hub);
    // One of the spawn points drawn at random when there are two or more, else `own`.
    static const engine::Transform& PickPlace(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                              const engine::Transform& own);
};
