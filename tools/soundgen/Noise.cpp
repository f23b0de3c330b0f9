/*
 * Draws white, ranged and brown noise from one xorshift state, so the order of calls decides the
 * values.
 */
#include "Noise.h"

namespace soundgen {

float Noise::White() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 0x2545f4914f6cdd1dull;
    // The top 24 bits over 2^23 give 0 to just under 2.
    return static_cast<float>(r >> 40) / static_cast<float>(1 << 23) - 1.0f;
}

float Noise::Range(float lo, float hi) {
    return lo + (hi - lo) * (White() * 0.5f + 0.5f);
}

float Noise::Brown() {
    brown_ = brown_ * 0.996f + White() * 0.05f;
    return brown_;
}

}  // namespace soundgen
