#pragma once
#include <memory>

#include "engine/render/Graphics.h"

namespace engine {

struct Image;

// An offscreen image that cameras render into and that can be read back or drawn as a texture. Its GPU or
// software texture is made on the render target in use at first need, and made again if that target
// changes.
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The texture on `g` (made on first use); nullptr when `g` refuses it.
    Texture* TextureOn(Graphics& g);
    // The texture made last, if any (for drawing it, e.g. in the UI).
    Texture* texture() const { return texture_.get(); }

    // Reads pixels of the rectangle (origin top left; the whole texture when w or h is 0) into `out`.
    bool ReadPixels(Image& out, bool withAlpha, IntRect rect = {});

private:
    int width_;
    int height_;
    Graphics* graphics_ = nullptr;
    std::weak_ptr<const char> token_;
    std::unique_ptr<Texture> texture_;
};

}  // namespace engine
