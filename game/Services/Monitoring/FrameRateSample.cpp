/*
 * Measures frames per second between Mark and Rate from the engine's frame counter and real clock:
 * 30 frames in 0.5 s give 60. Mark has to come first, or the interval counts from zero.
 */
#include "game/Services/Monitoring/FrameRateSample.h"

#include <climits>
#include <cmath>

#include "engine/core/Time.h"

void FrameRateSample::Mark() {
    frames_ = engine::Time::frameCount();
    realtime_ = engine::Time::realtimeSinceStartup();
}

float FrameRateSample::RateOf(uint64_t frames, double seconds) {
    // Written as a negation so that NaN is caught too.
    if (!(seconds > 0.0)) return 0.0f;
    return static_cast<float>(static_cast<double>(frames) / seconds);
}

float FrameRateSample::Rate() const {
    uint64_t now = engine::Time::frameCount();
    // The counter is unsigned, so a smaller value would wrap to a huge count.
    return RateOf(now >= frames_ ? now - frames_ : 0, engine::Time::realtimeSinceStartup() - realtime_);
}

int FrameRateSample::Round(float rate) {
    if (!std::isfinite(rate)) return 0;
    double r = std::nearbyint(static_cast<double>(rate));
    // Compared as double before the cast, since converting an out-of-range value to int is
    // undefined.
    if (r >= INT_MAX) return INT_MAX;
    if (r <= INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

int FrameRateSample::RoundedRate() const {
    return Round(Rate());
}
