#pragma once
#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Deeplume::AI {

// The model's tilt limits of a creature (degrees): the full tilt at unit direction and the dead bands
// that keep a small tilt from flattening the model.
struct TiltLimits {
    float minEulerX = 0.0f;
    float minEulerY = 0.0f;
    float maxEulerX = 0.0f;
    float maxEulerY = 0.0f;
    bool usingMinEuler = false;
};

// How a creature swims each physics step: its direction eased towards where it wants to go, its model
// tilted after it, a push along it and the upright torque. Stateless; the smoothing state lives in the
// creature's own fields.
class CreatureSteering {
public:
    static constexpr float kMaxDirectionSpeed = 10.0f;

    // A critically damped follow of a vector with a cap on the speed of change (no cap when
    // `maxSpeed` is infinite). A zero or negative time step changes nothing; the result is always finite.
    static engine::Vector2 SmoothDamp(engine::Vector2 current, engine::Vector2 target,
                                      engine::Vector2& velocity, float smoothTime, float maxSpeed, float dt);
    static engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 target,
                                      engine::Vector3& velocity, float smoothTime, float maxSpeed, float dt);

    // The smoothed swim direction, normalised (zero only while both it and the target are zero).
    static engine::Vector2 SmoothDirection(engine::Vector2 current, engine::Vector2 target,
                                           engine::Vector2& velocity, float smoothTime, float dt);

    // The model's tilt target for a direction at body speed `speed`: x from the vertical part, y from the
    // horizontal part, both growing with speed, then the dead bands (the horizontal one keeps the sign,
    // the vertical one gives the opposite sign, as the models were tuned).
    static engine::Vector3 TiltTarget(engine::Vector2 direction, float speed, const TiltLimits& limits);

    // The larger of the absolute components of a velocity: the creature's speed for every speed test.
    static float TrueVelocity(engine::Vector2 velocity);

    // The upright torque: `force` x 0.1 towards standing up (sign by the up axis' x).
    static void Stabilise(engine::Rigidbody2D& body, const engine::Transform& transform, float force);
};

// Consecutive slow ticks of a state: a creature that barely moves for `limit` ticks in a row is stuck.
struct StuckCounter {
    static constexpr float kSlowSpeed = 0.1f;
    int count = 0;
    void Reset() { count = 0; }
    // Counts a tick at `speed`; true at the tick after `limit` slow ones (the counter is left as it
    // is, so the caller decides whether to reset it).
    bool Tick(float speed, int limit, float slowSpeed = kSlowSpeed) {
        count = speed < slowSpeed ? count + 1 : 0;
        return count > limit;
    }
};

// What one tick of wandering did.
enum class WanderStep { Kept, Changed, Unstuck, BoxedIn };

// One tick of a wandering creature: past its time-out or with a wall ahead it takes a new free way
// (`pick`, false when boxed in) and a new time-out `renewMin` to `renewMax` s from now; slow for more
// than `stuckLimit` ticks in a row it tries another way. BoxedIn: no way is free, the creature idles.
// `log` hears the creature's words for a change of way.
template <class Pick, class Log>
WanderStep WanderTick(float now, bool wallAhead, float& timeOut, float renewMin, float renewMax,
                      StuckCounter& stuck, float speed, int stuckLimit, Pick&& pick, Log&& log) {
    WanderStep step = WanderStep::Kept;
    if (now > timeOut || wallAhead) {
        if (!pick()) return WanderStep::BoxedIn;
        timeOut = now + engine::Random::Range(renewMin, renewMax);
        log("Changing direction");
        step = WanderStep::Changed;
    }
    if (stuck.Tick(speed, stuckLimit)) {
        log("Stuck... trying other direction");
        stuck.Reset();
        if (!pick()) return WanderStep::BoxedIn;
        step = WanderStep::Unstuck;
    }
    return step;
}

}  // namespace Deeplume::AI
