#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_math.h>

#include "engine/core/Vector2.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Between our types and Box2D's, for the physics sources that include Box2D.
inline b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 V2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace engine
