/*
 * Builds and caches an opaque, screen-sized gradient picture whose channels are dithered to hide
 * banding. Get compares the request with the cached size, colours and target, and on a mismatch
 * runs every pixel through Dither before uploading the result. The noise depends only on position
 * and channel, so a rebuild with the same inputs gives the same picture.
 */
#include "engine/render/DitheredGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// A well-mixed hash of a pixel and a channel, as a uniform value in [0, 1).
float Hash01(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}
}  // namespace

// Defined here, where Texture is complete, because the unique_ptr member needs its destructor.
DitheredGradient::DitheredGradient() = default;
DitheredGradient::~DitheredGradient() = default;

uint8_t DitheredGradient::Dither(float v, int x, int y, int channel) {
    float exact = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // A colour that is a level already stays clean (black stays black).
    if (std::fabs(exact - std::round(exact)) < 1e-3f) return static_cast<uint8_t>(std::round(exact));
    auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y), c = static_cast<uint32_t>(channel);
    // Two independent uniform values summed and shifted make the triangular noise; the salts 2c
    // and 2c + 1 keep channels from sharing a pattern. For v = 0.1, exact is 25.5: noise -0.7
    // gives 24.8 and level 25, noise 0.6 gives 26.1 and level 26.
    float noise = Hash01(ux, uy, 2 * c) + Hash01(ux, uy, 2 * c + 1) - 1.0f;
    float level = std::round(exact + noise);
    return static_cast<uint8_t>(std::clamp(level, 0.0f, 255.0f));
}

const Texture* DitheredGradient::Get(Graphics& g, int width, int height, Color top, Color bottom) {
    if (width <= 0 || height <= 0) return nullptr;
    // Neither token ordering before the other means both share one owner. An expired or never set
    // token counts as a different target.
    bool sameTarget = !token_.expired() && !token_.owner_before(g.token()) && !g.token().owner_before(token_);
    if (texture_ && sameTarget && width == width_ && height == height_ && top == top_ && bottom == bottom_)
        return texture_.get();
    g.Flush();  // a draw still queued may read the old picture
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        Color c = Color::Lerp(top, bottom, t);
        uint8_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            row[4 * x] = Dither(c.r, x, y, 0);
            row[4 * x + 1] = Dither(c.g, x, y, 1);
            row[4 * x + 2] = Dither(c.b, x, y, 2);
            row[4 * x + 3] = 255;
        }
    }
    // On failure texture_ becomes null, so the next call tries again even with the same arguments.
    // The pointer returned below stays owned here and is valid until the next rebuild.
    texture_ = g.CreateTexture(width, height, pixels_.data());
    token_ = g.token();
    width_ = width, height_ = height, top_ = top, bottom_ = bottom;
    return texture_.get();
}

}  // namespace engine
