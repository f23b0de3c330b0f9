#pragma once
#include <cstdint>

namespace soundgen {

// A small seeded generator, so that every build synthesises the same bytes.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    // Uniform in [-1, 1].
    float White();
    // Uniform in [lo, hi].
    float Range(float lo, float hi);
    // Integrated white noise with a leak: the soft rumble of water.
    float Brown();

private:
    uint64_t state_;
    float brown_ = 0.0f;
};

}  // namespace soundgen
