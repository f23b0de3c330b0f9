/*
 * Answers sight questions with casts in the xy plane, ignoring z for the cast itself, and stops at
 * the first cast that settles the answer.
 */
#include "tovek/Tools/Physics2DTools.h"

#include "engine/physics/Physics2D.h"

namespace Tovek::Tools {

using engine::Vector3;

bool Physics2DTools::DoubleLineCast2D(Vector3 centralEmitPoint, Vector3 targetPoint,
                                      float distanceBetweenEmitPoints, int castMask) {
    Vector3 direction = (targetPoint - centralEmitPoint).Normalized();
    // The cross product is perpendicular to the line of sight. It is normalized again because a
    // direction with a z part gives a shorter product, which would narrow the lane. A distance of
    // 0.5 puts the two casts 1 apart.
    Vector3 side = Vector3::Cross(direction, Vector3::forward()).Normalized() * distanceBetweenEmitPoints;
    if (engine::Physics2D::Linecast((centralEmitPoint - side).xy(), (targetPoint - side).xy(), castMask))
        return true;
    return static_cast<bool>(
        engine::Physics2D::Linecast((centralEmitPoint + side).xy(), (targetPoint + side).xy(), castMask));
}

bool Physics2DTools::ConnectsToAtLeastOnePosition(Vector3 targetPosition,
                                                  const std::vector<Vector3>& eyesPositions,
                                                  int obstaclesLayerMask) {
    for (const Vector3& eye : eyesPositions)
        if (!engine::Physics2D::Linecast(eye.xy(), targetPosition.xy(), obstaclesLayerMask)) return true;
    return false;
}

}  // namespace Tovek::Tools
