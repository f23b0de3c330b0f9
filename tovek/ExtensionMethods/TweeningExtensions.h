#pragma once
#include "engine/tween/Tween.h"

namespace Tovek::Extensions {

class TweeningExtensions {
public:
    // Kills the tween or sequence without completing it; a dead or empty handle is left alone.
    static void Clear(const engine::Tween& tween) {
        if (tween.IsActive()) tween.Kill(false);
    }
};

}  // namespace Tovek::Extensions
