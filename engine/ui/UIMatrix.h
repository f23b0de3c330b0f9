#pragma once
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace engine {

// A 2D affine map (the XY plane of a transform chain): p' = (a x + c y + tx, b x + d y + ty). The UI is
// laid out with these rather than through Transform's 3D matrices so that a frame walks each chain once.
struct UIMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UIMatrix Local(const Transform& t) {
        Vector3 p = t.LocalPosition();
        Vector3 s = t.LocalScale();
        Quaternion q = t.LocalRotation();
        Vector3 rx = q * Vector3::right();
        Vector3 ry = q * Vector3::up();
        return {rx.x * s.x, rx.y * s.x, ry.x * s.y, ry.y * s.y, p.x, p.y};
    }
    UIMatrix operator*(const UIMatrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // The inverse; a degenerate map (a scale of 0) inverts to one that sends everything far away, so
    // that nothing hits a widget scaled to nothing.
    UIMatrix Inverse() const {
        float det = Determinant();
        if (det > -1e-12f && det < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float inv = 1.0f / det;
        UIMatrix r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }
};

}  // namespace engine
