#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/SoftSurface.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Graphics;
class SoftRasterizer;

// A texture owned by one render target's renderer: built from RGBA pixels (procedural sprites and
// atlases), from an SDL_Surface (rendered text), or as a render texture that can be drawn into.
// Textures must not outlive the target that made them.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTexture() const { return target_; }
    // The SDL texture behind a window target's texture; null for an offscreen target's.
    SDL_Texture* sdl() const { return texture_; }
    // The pixels of an offscreen target's texture (ARGB); null pixels for a window target's.
    const SoftSurface& soft() const { return soft_; }

    // Replaces the whole image with `rgba` (width*height*4 bytes, rows top to bottom, straight alpha).
    // Only for textures made from pixels.
    bool Update(const uint8_t* rgba);
    // Bilinear (default) or nearest sampling.
    void SetLinearFilter(bool linear);

private:
    friend class Graphics;
    Texture() = default;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool target_ = false;
    std::weak_ptr<SoftRasterizer> rasterizer_;
    std::weak_ptr<const char> owner_;  // SDL frees its textures with the renderer: never free them twice  //
                                       // offscreen: queued draws may still read the pixels
    int blendCache_ = -1;  // last SDL blend mode set on the texture, so drawing does not reset it each call
    std::vector<uint32_t> softPixels_;
    SoftSurface soft_;
};

}  // namespace engine
