/*
 * Stateless float helpers that build on each other: Repeat wraps a value into a range, DeltaAngle
 * uses it to find the short way round, and the angle versions of lerp and move go through
 * DeltaAngle. SmoothDamp is the one with memory, which it keeps in the caller's `velocity`.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers with the semantics game code expects (clamps, lerps, angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the gap between 1 and the next float.
    static constexpr float Epsilon = 1.17549435e-38f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero, so they give 0. A reversed range works: InverseLerp(20, 10,
    // 15) is -5 / -10 = 0.5.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float cur, float target, float maxDelta) {
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    static float Repeat(float t, float length) {
        // floor rounds downwards, so negatives wrap up: Repeat(-30, 360) is -30 + 360 = 330. The
        // clamp catches results that rounding pushes just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        // Folds the second half back: for length 3, t = 4 gives 3 - |4 - 3| = 2.
        return length - std::fabs(t - length);
    }
    static float DeltaAngle(float a, float b) {
        float d = Repeat(b - a, 360.0f);
        // Gives the signed short way, above -180 and up to 180: from 350 to 10 is 20, from 10 to
        // 350 is 340 - 360 = -20.
        return d > 180.0f ? d - 360.0f : d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float cur, float target, float maxDelta) {
        float d = DeltaAngle(cur, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at cur + d, not at `target`, to go the short way: 350 towards 10 by 5 gives 355.
        // The result is not wrapped to 0..360.
        return MoveTowards(cur, cur + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // A critically damped follow of `target`, as a spring that never overshoots; `velocity` is kept by
    // the caller between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
        if (dt <= 0.0f) return current;
        // Keeps omega finite when smoothTime is zero or negative.
        smoothTime = std::max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * dt;
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * decay;
        float out = target + (change + temp) * decay;
        // True when the step reached or passed the target from either side; clearing the velocity
        // stops it from swinging back out.
        if ((target - current > 0.0f) == (out > target)) {
            out = target;
            velocity = 0.0f;
        }
        return out;
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the values, about 1 at a million; near zero the Epsilon term
        // takes over.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static bool IsFinite(float v) { return std::isfinite(v); }
};

}  // namespace engine
