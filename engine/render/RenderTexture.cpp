/*
 * Keeps a texture tied to the Graphics it was made on, replaces it when that Graphics changes, and
 * copies its pixels back on request. Both dimensions are at least 1.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderTexture::~RenderTexture() = default;

Texture* RenderTexture::TextureOn(Graphics& g) {
    // The token catches a Graphics that was destroyed and followed by another at the same address,
    // where the pointer comparison alone would match.
    if (graphics_ != &g || !texture_ || token_.expired()) {
        texture_ = g.CreateRenderTexture(width_, height_);
        graphics_ = texture_ ? &g : nullptr;
        token_ = g.token();
    }
    return texture_.get();
}

bool RenderTexture::ReadPixels(Image& out, bool withAlpha, IntRect rect) {
    if (!graphics_ || !texture_ || token_.expired()) {
        Log::Error("RenderTexture: nothing was rendered into it yet");
        return false;
    }
    Texture* previous = graphics_->renderTarget();
    if (!graphics_->SetRenderTarget(texture_.get())) return false;
    Image full;
    bool ok = graphics_->ReadPixels(full, withAlpha);
    graphics_->SetRenderTarget(previous);
    if (!ok) return false;
    if (rect.w <= 0 || rect.h <= 0) {
        out = std::move(full);
        return true;
    }
    // Clipped to the texture: a rectangle at x -2 and 4 wide gives x0 0 and x1 2, so two pixels
    // per row are copied, starting at column 2 of the output.
    int x0 = std::clamp(rect.x, 0, full.width), y0 = std::clamp(rect.y, 0, full.height);
    int x1 = std::clamp(rect.x + rect.w, 0, full.width), y1 = std::clamp(rect.y + rect.h, 0, full.height);
    out.Resize(rect.w, rect.h, full.channels);  // outside the texture stays zero
    for (int y = y0; y < y1; ++y)
        if (x1 > x0)
            std::memcpy(out.Pixel(x0 - rect.x, y - rect.y), full.Pixel(x0, y),
                        static_cast<size_t>(x1 - x0) * full.channels);
    return true;
}

}  // namespace engine
