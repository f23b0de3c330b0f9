/*
 * Destroys, refills and filters a texture on either backend: an SDL texture, or a software pixel
 * buffer whose queued draws are flushed before the pixels change or go away.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/SoftRasterizer.h"

namespace engine {

Texture::~Texture() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
    if (auto r = rasterizer_.lock()) r->Flush();
}

bool Texture::Update(const uint8_t* rgba) {
    if (target_ || !rgba) return false;
    if (texture_) return SDL_UpdateTexture(texture_, nullptr, rgba, width_ * 4) == 0;
    if (softPixels_.empty()) return false;
    if (auto r = rasterizer_.lock()) r->Flush();
    for (size_t i = 0; i < softPixels_.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        // Bytes 255, 128, 0, 255 pack to 0xFFFF8000: alpha on top, then red, green and blue.
        softPixels_[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return true;
}

void Texture::SetLinearFilter(bool linear) {
    soft_.linear = linear;
    if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine
