/*
 * Reduces an up vector to one of four directions by normalising it, rounding x and y to -1, 0 or 1
 * and testing them in a fixed order.
 */
#include "game/Services/Tools/TransformUtilities.h"

#include <cmath>

namespace Deeplume::Utilities {

namespace {
// Half to even whatever the floating-point rounding mode is.
float RoundHalfEven(float v) {
    float r = std::round(v);
    // For 0.5, std::round gives 1, but 2 * round(0.25) gives 0, the even neighbour.
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
    return r;
}
}  // namespace

int TransformUtilities::GetOrientation(engine::Vector3 up) {
    float length = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    engine::Vector3 n =
        length > 0.00001f ? engine::Vector3{up.x / length, up.y / length, up.z / length} : engine::Vector3{};
    float x = RoundHalfEven(n.x), y = RoundHalfEven(n.y);
    if (x > 0.0f) return 1;
    if (y < 0.0f) return 2;
    // A vector too short to normalise became zero and also ends here, as up.
    if (x == 0.0f) return 0;
    return 3;
}

}  // namespace Deeplume::Utilities
