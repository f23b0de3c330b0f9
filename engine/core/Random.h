#pragma once
#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

// The one random source of the game, seeded once at start so that runs with the same seed repeat.
// Distributions are computed here, not by <random>'s, so that results do not depend on the library.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t NextBits();
    // Uniform in [0,1], both ends included.
    static float Value();
    // Uniform in [min,max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min,max); returns min when max <= min.
    static int Range(int min, int max);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

}  // namespace engine
