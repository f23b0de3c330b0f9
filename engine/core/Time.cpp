/*
 * Reads and adjusts the clock of the current world; no time is kept here, so each call needs a
 * current world.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() {
    const TimeState& t = World::Get().time;
    // Inside a fixed step the step length is returned unscaled: at scale 0.5 it is still 0.02, and
    // 0 only when time is stopped.
    return t.inFixedStep ? t.fixedDeltaTime * (t.timeScale > 0 ? 1.0f : 0.0f) : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Get().time.unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Get().time.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    // The floor keeps the step above zero. NaN also ends up as 0.0001, since its comparison fails.
    World::Get().time.fixedDeltaTime = std::max(0.0001f, dt);
}
float Time::timeScale() {
    return World::Get().time.timeScale;
}
void Time::SetTimeScale(float scale) {
    // An endless or undefined scale would make the fixed-step loop run for ever.
    if (!std::isfinite(scale) || scale > 100.0f) {
        Log::Error("Time: refused time scale " + std::to_string(scale));
        return;
    }
    // A negative scale becomes 0, which stops scaled time.
    World::Get().time.timeScale = std::max(0.0f, scale);
}
float Time::time() {
    return static_cast<float>(World::Get().time.time);
}
float Time::unscaledTime() {
    return static_cast<float>(World::Get().time.unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(World::Get().time.realtime);
}
uint64_t Time::frameCount() {
    return World::Get().time.frameCount;
}

}  // namespace engine
