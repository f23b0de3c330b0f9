#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Graphics;
class Texture;
struct UIImage;

// The UI's textures on one render target: one per image (atlas page, label), uploaded again only when
// the image's version changes, dropped when unused for a while. Textures belong to the target that made
// them, so everything is released when drawing moves to another target.
class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Starts a frame on `g`; a different target than last time releases every texture first.
    void Begin(Graphics& g, uint64_t frame);
    // The texture of `image` on the current target (nullptr when the image is empty or SDL refuses).
    const Texture* TextureFor(const UIImage& image);
    // Drops textures not used for `unusedFrames` frames.
    void Sweep(uint64_t unusedFrames);
    // Releases every texture (before the target they belong to goes away).
    void Release();
    size_t textureCount() const { return textures_.size(); }
    int uploadsThisFrame() const { return uploads_; }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    Graphics* graphics_ = nullptr;
    std::weak_ptr<const char> token_;  // the target's life: a new target at the same address is another
    uint64_t frame_ = 0;
    int uploads_ = 0;
    std::unordered_map<uint64_t, Entry> textures_;
};

}  // namespace engine
