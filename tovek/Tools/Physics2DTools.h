#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace Tovek::Tools {

// Line-of-sight tests with 2D line casts against a layer mask.
class Physics2DTools {
public:
    // Two parallel casts toward the target, `distanceBetweenEmitPoints` to either side of the line
    // from the emit point: true when either is blocked (the lane is not clear).
    static bool DoubleLineCast2D(engine::Vector3 centralEmitPoint, engine::Vector3 targetPoint,
                                 float distanceBetweenEmitPoints, int castMask);
    // True at the first eye from which the target is in sight; false when every eye is blocked or
    // there are none.
    static bool ConnectsToAtLeastOnePosition(engine::Vector3 targetPosition,
                                             const std::vector<engine::Vector3>& eyesPositions,
                                             int obstaclesLayerMask);
};

}  // namespace Tovek::Tools
