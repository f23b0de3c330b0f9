#pragma once
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
class Transform;
}

namespace Tovek::Extensions {

// Range tests measured in the x-y plane.
class Vector2ExtensionMethods {
public:
    // The objects strictly closer than `range` in the x-y plane, in sequence order.
    static std::vector<engine::Transform*> GetTransformsInRange(
        engine::Vector2 position, const std::vector<engine::Transform*>& otherTransforms, float range);
    static bool InRangeOf(engine::Vector2 position, engine::Vector2 otherPosition, float range) {
        return (otherPosition - position).SqrMagnitude() < range * range;
    }
};

}  // namespace Tovek::Extensions
