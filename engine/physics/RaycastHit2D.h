#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// One hit of a ray, line or circle cast. Empty (no collider) when nothing was hit; the collider
// pointer is valid until the end of the frame (hold a Ref beyond that).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;     // where the cast touched the collider
    Vector2 normal;    // surface normal at the point
    Vector2 centroid;  // the cast shape's centre at the hit (the point itself for rays)
    float distance = 0.0f;
    float fraction = 0.0f;  // of the cast's length

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

// A hit of the depth ray (Physics2D::RaycastDepth).
struct RaycastHitDepth {
    Collider2D* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
