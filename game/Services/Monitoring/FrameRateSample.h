#pragma once
#include <cstdint>

// One frame-rate measurement: frames counted by the engine since Mark() over the real seconds since
// then, unaffected by the time scale. An interval of no time gives 0 rather than a division by zero.
class FrameRateSample {
public:
    void Mark();
    float Rate() const;
    // Rounded to the nearest integer, a half to the even neighbour; saturated at the int range.
    int RoundedRate() const;

    // The rate for a number of frames over an interval: 0 for an interval of no time (or less).
    static float RateOf(uint64_t frames, double seconds);
    static int Round(float rate);

private:
    uint64_t frames_ = 0;
    double realtime_ = 0.0;
};
