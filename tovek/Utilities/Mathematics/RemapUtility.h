#pragma once

namespace Tovek::Utilities::Mathematics {

class RemapUtility {
public:
    // `value` carried linearly from oldMin..oldMax onto newMin..newMax, unclamped: a value outside the
    // old range lands outside the new one. A zero-width old range gives the IEEE result (inf or NaN).
    static constexpr float Remap(float value, float oldMin, float oldMax, float newMin, float newMax) {
        return (value - oldMin) / (oldMax - oldMin) * (newMax - newMin) + newMin;
    }
};

}  // namespace Tovek::Utilities::Mathematics
