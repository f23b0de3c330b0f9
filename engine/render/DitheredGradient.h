#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Graphics;
class Texture;

// A vertical gradient as a texture of the screen's size, dithered: the dark blues of deep water change
// by less than one 8-bit step over dozens of pixels, so a plain interpolated fill shows bands. Each
// pixel takes a little noise before rounding, which turns the bands into an even grain too fine to see.
// Made again only when the size, the colours or the target change.
class DitheredGradient {
public:
    DitheredGradient();
    ~DitheredGradient();

    // Null when the texture cannot be made (the caller then fills without dithering).
    const Texture* Get(Graphics& g, int width, int height, Color top, Color bottom);

    // The 8-bit value of one channel at (x, y) for a value `v` in [0, 1]: rounding after a noise of
    // triangular distribution in (-1, 1) steps, fixed per pixel so that a still picture stays still. A
    // value that is a level already is left as it is.
    static uint8_t Dither(float v, int x, int y, int channel);

private:
    std::unique_ptr<Texture> texture_;
    std::weak_ptr<const char> token_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    Color top_, bottom_;
};

}  // namespace engine
