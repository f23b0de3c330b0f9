#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace Tovek::Extensions {

// Vector helpers of the framework: component swaps, the nearest point on an axis or a line, and the
// closest or in-range positions and objects of a set.
class Vector3Extensions {
public:
    static engine::Vector2 xy(engine::Vector3 v) { return {v.x, v.y}; }
    static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector2 WithX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 WithY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Vector3 WithZ(engine::Vector2 v, float z) { return {v.x, v.y, z}; }

    // The projection of `point` on the axis through the origin; a direction of length 1e-5 or less
    // counts as none and gives the zero vector.
    static engine::Vector3 NearestPointOnAxis(engine::Vector3 axisDirection, engine::Vector3 point,
                                              bool isNormalized = false);
    static engine::Vector3 NearestPointOnLine(engine::Vector3 lineDirection, engine::Vector3 point,
                                              engine::Vector3 pointOnLine, bool isNormalized = false);

    // The nearest of `otherPositions` (the earlier on a tie); the zero vector for none.
    static engine::Vector3 GetClosestPosition(engine::Vector3 position,
                                              const std::vector<engine::Vector3>& otherPositions);
    // The nearest object (the earlier on a tie); null for none. Null entries are passed over.
    static engine::Transform* GetClosestTransform(engine::Vector3 position,
                                                  const std::vector<engine::Transform*>& otherTransforms);
    // The objects strictly closer than `range` in 3D, in sequence order.
    static std::vector<engine::Transform*> GetTransformsInRange(
        engine::Vector3 position, const std::vector<engine::Transform*>& otherTransforms, float range);
};

}  // namespace Tovek::Extensions
