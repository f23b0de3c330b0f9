#include "engine/render/Texture.h"

#include <SDL.h>

namespace engine {

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool Texture::Update(const uint8_t* rgba) {
    if (!texture_ || target_ || !rgba) return false;
    return SDL_UpdateTexture(texture_, nullptr, rgba, width_ * 4) == 0;
}

void Texture::SetLinearFilter(bool linear) {
    if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine
