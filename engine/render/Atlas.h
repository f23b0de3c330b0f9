#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

// Named atlases of named sprites, painted by code at start (the game ships no image files) and packed
// into one image per atlas. Sprites are found as "atlas/sprite". The texture is made on the render target
// at first draw, and again after the atlas changes.
class Atlas {
public:
    // Registry (process-wide content, like loaded resources). Create returns the atlas of that name if
    // there is one: sprites are never destroyed short of DestroyAll, so renderers may keep pointers.
    static Atlas& Create(const std::string& name);
    static Atlas* Find(std::string_view name);
    static const Sprite* FindSprite(std::string_view qualifiedName);
    static void DestroyAll();
    // Increases at each DestroyAll: holders of sprite pointers look them up again.
    static uint64_t registryGeneration();

    explicit Atlas(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Adds (or replaces) a sprite from RGBA pixels, rows top to bottom, straight alpha. False, with a
    // logged error, for an empty or oversized picture.
    bool AddSprite(const std::string& name, int width, int height, const uint8_t* rgba,
                   Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // Paints each pixel with `paint(x, y)` (x right, y down, pixel centres at +0.5).
    bool AddSprite(const std::string& name, int width, int height,
                   const std::function<Color(float, float)>& paint, Vector2 pivot = {0.5f, 0.5f},
                   float pixelsPerUnit = 100.0f);

    // Packs the sprites now (done on demand otherwise).
    void Build();
    const Sprite* FindSpriteNamed(std::string_view name);
    const Image& image();
    Texture* TextureOn(Graphics& g);
    // Increases each time the packing changes.
    uint64_t version() const { return version_; }

private:
    struct Source {
        std::unique_ptr<Sprite> sprite;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    std::string name_;
    std::unordered_map<std::string, Source> sources_;
    Image image_;
    bool dirty_ = true;
    uint64_t version_ = 0;
    Graphics* graphics_ = nullptr;
    std::weak_ptr<const char> token_;
    std::unique_ptr<Texture> texture_;
    uint64_t textureVersion_ = 0;
};

}  // namespace engine
