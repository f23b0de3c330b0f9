/*
 * Keeps one texture per image id and uploads pixels only when the image is new or its version
 * changes. Begin must come first in a frame: it sets the frame number that TextureFor stamps on
 * entries and Sweep compares, and drops textures made by another Graphics.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"

namespace engine {

UIRenderer::~UIRenderer() = default;

void UIRenderer::Begin(Graphics& g, uint64_t frame) {
    if (graphics_ != &g || token_.expired()) {
        Release();
        graphics_ = &g;
        token_ = g.token();
    }
    frame_ = frame;
    uploads_ = 0;
}

const Texture* UIRenderer::TextureFor(const UIImage& image) {
    if (!graphics_ || image.empty()) return nullptr;
    Entry& e = textures_[image.id];
    e.lastFrame = frame_;
    if (e.texture && e.version == image.version) return e.texture.get();
    ++uploads_;
    if (e.texture && e.texture->width() == image.width && e.texture->height() == image.height) {
        e.texture->Update(image.rgba.data());
    } else {
        e.texture = graphics_->CreateTexture(image.width, image.height, image.rgba.data());
        if (e.texture) e.texture->SetLinearFilter(image.linearFilter);
    }
    e.version = image.version;
    return e.texture.get();
}

void UIRenderer::Sweep(uint64_t unusedFrames) {
    // Added rather than subtracted, since frame_ - unusedFrames would wrap in the first frames.
    // With 60, an entry last used in frame 10 goes at frame 71.
    std::erase_if(textures_, [&](const auto& kv) { return kv.second.lastFrame + unusedFrames < frame_; });
}

void UIRenderer::Release() {
    textures_.clear();
    graphics_ = nullptr;
    token_.reset();
}

}  // namespace engine
