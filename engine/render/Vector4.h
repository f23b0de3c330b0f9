#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// Four floats: shader vectors (a light's position with w, a colour pre-multiplied by its intensity).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Color ToColor() const { return {x, y, z, w}; }
    constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine
