#pragma once

namespace soundgen {

// A second-order filter (the usual cookbook forms); its cutoff may be moved while it runs.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad(Type type, float cutoff, float q, float sampleRate);
    void Set(float cutoff, float q);
    float Process(float x);

private:
    Type type_;
    float rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace soundgen
