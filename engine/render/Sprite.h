#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Graphics.h"

namespace engine {

class Atlas;

// A named rectangle of an atlas, with its pivot (0..1 from the bottom left) and its pixels per world unit.
struct Sprite {
    std::string name;
    Atlas* atlas = nullptr;
    IntRect rect;  // pixels in the atlas image, origin top left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    Vector2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

}  // namespace engine
