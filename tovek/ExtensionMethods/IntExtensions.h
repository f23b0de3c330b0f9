#pragma once

namespace Tovek::Extensions {

class IntExtensions {
public:
    // Half-open window [min, max) where a max of 0 means "no upper bound": the rule of the lifeform
    // spawn windows, whose authors leave the maximum at 0 for creatures that never stop spawning.
    static bool IsBetweenZeroNoMax(int value, int min, int max);
};

}  // namespace Tovek::Extensions
