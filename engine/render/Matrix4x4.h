/*
 * Builds, combines and applies the transforms that place meshes in the world and project points.
 * Translation sits in the last column, and the bottom row matters only to the full point
 * transform, which divides by w.
 */
#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Row-major 4x4 matrix acting on column vectors: p' = M * (x, y, z, 1).
struct Matrix4x4 {
    // Starts as identity, so callers may set a single element, such as m[2][3] for a pure depth
    // offset.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    // Scales first, then rotates, then translates. The quaternion must have unit length, or the
    // rotation part also distorts. For a quarter turn about z (z = w = 0.7071), m[0][1] is -1 and
    // m[1][0] is 1, so (1, 0, 0) goes to (0, 1, 0).
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
        r.m[0][1] = 2 * (xy - wz) * s.y;
        r.m[0][2] = 2 * (xz + wy) * s.z;
        r.m[1][0] = 2 * (xy + wz) * s.x;
        r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
        r.m[1][2] = 2 * (yz - wx) * s.z;
        r.m[2][0] = 2 * (xz - wy) * s.x;
        r.m[2][1] = 2 * (yz + wx) * s.y;
        r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }
    // In A * B, B acts on the point first.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] =
                    m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
        return r;
    }
    // Affine part only (no perspective divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Leaves out the translation column, as directions have no position; scale still changes the
    // length.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Full transform with the divide by w (w is returned unchanged for depth tests).
    Vector3 MultiplyPoint(Vector3 p, float* wOut = nullptr) const {
        float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        Vector3 a = MultiplyPoint3x4(p);
        if (wOut) *wOut = w;
        // A w of zero yields the zero vector instead of infinities; wOut lets the caller recognise
        // that case.
        float iw = w != 0.0f ? 1.0f / w : 0.0f;
        return {a.x * iw, a.y * iw, a.z * iw};
    }
};

}  // namespace engine
