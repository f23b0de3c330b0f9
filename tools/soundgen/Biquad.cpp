/*
 * Computes second-order filter coefficients and runs samples through them one at a time. Set
 * leaves the four past samples alone, so the cutoff can move between calls without restarting the
 * signal.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Biquad::Biquad(Type type, float cutoff, float q, float sampleRate) : type_(type), rate_(sampleRate) {
    Set(cutoff, q);
}

void Biquad::Set(float cutoff, float q) {
    // At 44100 Hz the ceiling is 19845 Hz, below half the rate.
    float f = std::clamp(cutoff, 10.0f, rate_ * 0.45f);
    float w = 2.0f * 3.14159265f * f / rate_;
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    float b0, b1, b2;
    switch (type_) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        default:  // band pass, 0 dB at the peak
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division for each sample.
    float a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

}  // namespace soundgen
