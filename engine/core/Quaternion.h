/*
 * Builds, combines and interpolates rotations. The formulas for rotating a vector, inverting and
 * measuring angles assume unit length, which the factories here provide; the four-float
 * constructor does not normalise. A quaternion and its negation mean the same rotation, and Angle
 * and Slerp allow for that.
 */
#pragma once
#include <cmath>

#include "engine/core/Vector3.h"

namespace engine {

// Unit quaternion. Euler angles are in degrees and applied Z, then X, then Y (the game mostly rotates
// about Z, so EulerAngles().z is the 2D heading).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        axis = axis.Normalized();
        // Quaternions store half the angle: 90 degrees about Z is (0, 0, 0.707, 0.707).
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        // In a product the right-hand factor acts first, so the Z turn stands last. Swapping
        // factors changes the result.
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        // Rotates by two cross products, without building a matrix. For 90 degrees about Z and v =
        // (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last cross is (-1, 0, 0),
        // which sum to (0, 1, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components exactly, so q and -q are unequal here though they rotate alike.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    // The conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // fabs treats q and -q as one rotation; the cap stops rounding above 1 from making acos
        // return NaN.
        float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        // Rotations closer than about 0.16 degrees count as equal. RotateTowards depends on this
        // zero to snap to its goal and avoid a division by zero.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        float d = Dot(a, b);
        // Flipping the sign of `b` keeps the rotation but takes the shorter arc.
        if (d < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Near-equal inputs make sin(th) almost zero, so this blends linearly and restores unit
        // length instead of dividing by it.
        if (d > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .Normalized();
        }
        float th = std::acos(d);
        float s = std::sin(th);
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Slerp(a, b, t); }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        // The step as a share of the whole: 30 of 90 degrees gives t = 1/3. The cap prevents
        // overshoot.
        return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
    }
    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        from = from.Normalized();
        to = to.Normalized();
        float d = Vector3::Dot(from, to);
        // For opposite vectors the cross product vanishes and 1 + d nears zero, so a half turn
        // about some perpendicular axis is used. If `from` lies along right, the first cross is
        // empty and up serves instead.
        if (d < -0.999999f) {
            Vector3 axis = Vector3::Cross(Vector3::right(), from);
            if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), from);
            return AngleAxis(180.0f, axis);
        }
        Vector3 c = Vector3::Cross(from, to);
        // Adding 1 to the cosine yields the half-angle form once normalised: right to up gives (0,
        // 0, 1, 1), which becomes 90 degrees about Z.
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
    }
    // Rotation whose forward is `forward` and whose up is as close as possible to `up`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());

    Vector3 EulerAngles() const;
};

}  // namespace engine
