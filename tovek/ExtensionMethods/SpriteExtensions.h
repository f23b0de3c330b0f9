#pragma once
#include "engine/render/Renderer.h"

namespace Tovek::Extensions {

class SpriteExtensions {
public:
    // Fully shown or fully transparent, the colour kept.
    static void ToggleSpriteAlpha(engine::Renderer& sprite, bool show) {
        sprite.color.a = show ? 1.0f : 0.0f;
    }
};

}  // namespace Tovek::Extensions
