/*
 * Projects points onto lines and picks the nearest or in-range candidates from lists, in three
 * dimensions. Distances are compared squared, which keeps their order without a square root. Both
 * nearest searches keep the first of equally close candidates, but an empty list gives the zero
 * vector for positions and null for transforms.
 */
#include "tovek/ExtensionMethods/Vector3Extensions.h"

#include "engine/core/Transform.h"

namespace Tovek::Extensions {

using engine::Vector3;

Vector3 Vector3Extensions::NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized) {
    if (!isNormalized) axisDirection = axisDirection.Normalized();
    // The dot product is the distance along the axis only for a unit vector: axis (1,0,0) and
    // point (3,4,0) give (3,0,0), whereas (2,0,0) passed as normalized would give (12,0,0).
    return axisDirection * Vector3::Dot(point, axisDirection);
}

Vector3 Vector3Extensions::NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                              bool isNormalized) {
    if (!isNormalized) lineDirection = lineDirection.Normalized();
    // Measured from `pointOnLine` and shifted back: for direction (1,0,0) through (0,1,0), point
    // (3,4,0) gives (3,1,0).
    return pointOnLine + lineDirection * Vector3::Dot(point - pointOnLine, lineDirection);
}

Vector3 Vector3Extensions::GetClosestPosition(Vector3 position, const std::vector<Vector3>& otherPositions) {
    Vector3 best{};
    float bestSqr = 0.0f;
    bool any = false;
    for (const Vector3& p : otherPositions) {
        float d = (p - position).SqrMagnitude();
        // The flag admits the first candidate; against the initial 0 no squared distance could be
        // smaller.
        if (!any || d < bestSqr) {
            best = p;
            bestSqr = d;
            any = true;
        }
    }
    return best;
}

engine::Transform* Vector3Extensions::GetClosestTransform(
    Vector3 position, const std::vector<engine::Transform*>& otherTransforms) {
    engine::Transform* best = nullptr;
    float bestSqr = 0.0f;
    for (engine::Transform* t : otherTransforms) {
        if (!t) continue;
        float d = (t->Position() - position).SqrMagnitude();
        // A null `best` marks that no candidate has been taken yet, so no separate flag is needed.
        if (!best || d < bestSqr) {
            best = t;
            bestSqr = d;
        }
    }
    return best;
}

std::vector<engine::Transform*> Vector3Extensions::GetTransformsInRange(
    Vector3 position, const std::vector<engine::Transform*>& otherTransforms, float range) {
    std::vector<engine::Transform*> inRange;
    for (engine::Transform* t : otherTransforms)
        if (t && (t->Position() - position).SqrMagnitude() < range * range) inRange.push_back(t);
    return inRange;
}

}  // namespace Tovek::Extensions
