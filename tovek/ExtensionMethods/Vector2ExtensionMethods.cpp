/*
 * Filters transforms by distance with z dropped, skipping null entries. The comparison is strict
 * and on squares, so an object exactly `range` away is left out and a range of 0 selects nothing.
 */
#include "tovek/ExtensionMethods/Vector2ExtensionMethods.h"

#include "engine/core/Transform.h"

namespace Tovek::Extensions {

std::vector<engine::Transform*> Vector2ExtensionMethods::GetTransformsInRange(
    engine::Vector2 position, const std::vector<engine::Transform*>& otherTransforms, float range) {
    std::vector<engine::Transform*> inRange;
    for (engine::Transform* t : otherTransforms)
        if (t && InRangeOf(position, t->Position().xy(), range)) inRange.push_back(t);
    return inRange;
}

}  // namespace Tovek::Extensions
