/*
 * Range test with an optional upper bound: 7 passes for (5, 0) and fails for (5, 7).
 */
#include "tovek/ExtensionMethods/IntExtensions.h"

namespace Tovek::Extensions {

bool IntExtensions::IsBetweenZeroNoMax(int value, int min, int max) {
    return value >= min && (max == 0 || value < max);
}

}  // namespace Tovek::Extensions
