/*
 * Turns a wanted direction into smooth swimming values: one damped spring step, shared by the 2D
 * and 3D overloads, eases directions and tilts, and small helpers derive the tilt target, the
 * speed measure and the upright torque. The caller keeps each velocity and passes the same one
 * back every step, since the spring continues from it.
 */
#include "game/InGame/AI/CreatureSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Vector2;
using engine::Vector3;

namespace Deeplume::AI {

namespace {

// One damped step on any vector type: the spring of Mathf::SmoothDamp with the change capped at
// maxSpeed x smoothTime, so that a far target is approached at a bounded rate.
template <typename V>
V Damp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float dt) {
    // Written as a negation so that a NaN time step is turned away along with zero and negative
    // ones.
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V original = target;
    V change = current - target;
    if (std::isfinite(maxSpeed)) {
        float maxChange = maxSpeed * smoothTime;
        if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    }
    target = current - change;
    V temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    V out = target + (change + temp) * decay;
    // Never past the target: stop on it.
    V toTarget = original - current;
    V past = out - original;
    float dot = 0.0f;
    if constexpr (std::is_same_v<V, Vector2>)
        dot = Vector2::Dot(toTarget, past);
    else
        dot = Vector3::Dot(toTarget, past);
    // A positive dot product means the step went beyond the target as seen from the start. As out
    // then equals original, the velocity becomes zero and the next step starts at rest.
    if (dot > 0.0f) {
        out = original;
        velocity = (out - original) / dt;
    }
    if (!out.IsFinite() || !velocity.IsFinite()) {
        velocity = V{};
        return current.IsFinite() ? current : V{};
    }
    return out;
}

}  // namespace

Vector2 CreatureSteering::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                     float maxSpeed, float dt) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector3 CreatureSteering::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                     float maxSpeed, float dt) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector2 CreatureSteering::SmoothDirection(Vector2 current, Vector2 target, Vector2& velocity,
                                          float smoothTime, float dt) {
    return SmoothDamp(current, target, velocity, smoothTime, kMaxDirectionSpeed, dt).Normalized();
}

Vector3 CreatureSteering::TiltTarget(Vector2 direction, float speed, const TiltLimits& limits) {
    // The limits hold at speed 0 and grow from there: at speed 2, k is 2, so direction (1, 0) with
    // maxEulerX 20 gives a y tilt of -40 degrees.
    float k = 1.0f + 0.5f * speed;
    Vector3 euler{direction.y * limits.maxEulerY * k, -direction.x * limits.maxEulerX * k, 0.0f};
    if (limits.usingMinEuler) {
        // A tilt of exactly zero counts as positive, so it too is moved to the edge of the band.
        if (limits.minEulerX > 0.0f && euler.y > -limits.minEulerX && euler.y < limits.minEulerX)
            euler.y = euler.y < 0.0f ? -limits.minEulerX : limits.minEulerX;
        if (limits.minEulerY > 0.0f && euler.x > -limits.minEulerY && euler.x < limits.minEulerY)
            euler.x = euler.x < 0.0f ? limits.minEulerY : -limits.minEulerY;
    }
    return euler;
}

float CreatureSteering::TrueVelocity(Vector2 velocity) {
    return std::max(std::fabs(velocity.x), std::fabs(velocity.y));
}

void CreatureSteering::Stabilise(engine::Rigidbody2D& body, const engine::Transform& transform, float force) {
    body.AddTorque(transform.Up().x > 0.0f ? force * 0.1f : force * -0.1f);
}

}  // namespace Deeplume::AI
