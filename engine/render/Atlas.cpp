/*
 * Sprites are gathered as copies of their pixels and packed into one image only when something
 * asks for a result. Adding a sprite just marks the atlas dirty; looking one up, or asking for the
 * image or the texture, runs Build first, which places every sprite afresh and raises the version.
 * The texture is remade when that version moves on. Atlases live in a registry owned by the engine
 * context, and a separate generation counter tells holders of sprite pointers that all of them
 * have gone.
 */
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The generation outlives the registry: it tells sprite users that every atlas went, by DestroyAll or
// by a reset of the engine context.
uint64_t gGeneration = 1;
struct AtlasRegistry {
    std::unordered_map<std::string, std::unique_ptr<Atlas>> byName;
    ~AtlasRegistry() { ++gGeneration; }
};
std::unordered_map<std::string, std::unique_ptr<Atlas>>& Registry() {
    return EngineContext::Get<AtlasRegistry>().byName;
}
constexpr int kMaxSide = 2048;
constexpr int kPad = 1;  // a copied border around each sprite so that bilinear sampling never bleeds
}  // namespace

Atlas& Atlas::Create(const std::string& name) {
    auto& r = Registry();
    // A new name gets an empty slot, filled on the next line. Atlases are held by pointer, so
    // returned references survive growth of the map.
    auto& slot = r[name];
    if (!slot) slot = std::make_unique<Atlas>(name);
    return *slot;
}

Atlas* Atlas::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(std::string(name));
    return it == r.end() ? nullptr : it->second.get();
}

const Sprite* Atlas::FindSprite(std::string_view q) {
    // Only the first slash splits: "ui/icons/star" is sprite "icons/star" of atlas "ui".
    size_t slash = q.find('/');
    if (slash == std::string_view::npos) return nullptr;
    Atlas* a = Find(q.substr(0, slash));
    return a ? a->FindSpriteNamed(q.substr(slash + 1)) : nullptr;
}

void Atlas::DestroyAll() {
    Registry().clear();
    // Clearing the map leaves the registry object alive, so its destructor does not count this.
    ++gGeneration;
}

uint64_t Atlas::registryGeneration() {
    return gGeneration;
}

bool Atlas::AddSprite(const std::string& name, int w, int h, const uint8_t* rgba, Vector2 pivot, float ppu) {
    // The border takes a pixel on each side, so the largest side accepted is 2046.
    if (w <= 0 || h <= 0 || w > kMaxSide - 2 * kPad || h > kMaxSide - 2 * kPad || !rgba) {
        Log::Errorf("Atlas '{0}': sprite '{1}' of size {2}x{3} refused", name_, name, w, h);
        return false;
    }
    Source& s = sources_[name];
    // Replacing a sprite reuses its object, so pointers already handed out stay valid; its rect is
    // renewed by the next Build.
    if (!s.sprite) s.sprite = std::make_unique<Sprite>();
    s.sprite->name = name;
    s.sprite->atlas = this;
    s.sprite->pivot = pivot;
    s.sprite->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
    s.width = w;
    s.height = h;
    s.rgba.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    dirty_ = true;
    return true;
}

bool Atlas::AddSprite(const std::string& name, int w, int h, const std::function<Color(float, float)>& paint,
                      Vector2 pivot, float ppu) {
    // Null pixels make the other overload log and refuse, before a buffer is allocated for a bad
    // size.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return AddSprite(name, w, h, nullptr, pivot, ppu);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = paint(x + 0.5f, y + 0.5f);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = Color::ToByte(c.r);
            p[1] = Color::ToByte(c.g);
            p[2] = Color::ToByte(c.b);
            p[3] = Color::ToByte(c.a);
        }
    return AddSprite(name, w, h, px.data(), pivot, ppu);
}

void Atlas::Build() {
    if (!dirty_) return;
    dirty_ = false;
    ++version_;
    // Shelf packing, tallest first; names break ties so that the layout does not depend on hashing.
    std::vector<Source*> order;
    for (auto& [n, s] : sources_) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](const Source* a, const Source* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->sprite->name < b->sprite->name;
    });
    // Starting at least as wide as the widest bordered sprite means that each one fits on a shelf
    // by itself.
    int width = 64;
    for (Source* s : order) width = std::max(width, s->width + 2 * kPad);
    // Grow the width until the shelves fit in a square-ish image.
    auto pack = [&](int w, bool place) {
        // With `place` false this only measures the height; with true it also writes the rects,
        // which leave out the border. Five 30x30 sprites take 32x32 each: at width 64 they need
        // three shelves, 96 high, so the width doubles to 128, where two shelves make 64 and the
        // growth stops.
        int x = 0, y = 0, shelf = 0;
        for (Source* s : order) {
            int sw = s->width + 2 * kPad, sh = s->height + 2 * kPad;
            if (x + sw > w) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (place) s->sprite->rect = {x + kPad, y + kPad, s->width, s->height};
            x += sw;
            shelf = std::max(shelf, sh);
        }
        return y + shelf;
    };
    while (width < kMaxSide && pack(width, false) > width) width *= 2;
    // Doubling can overshoot: 1500 becomes 3000 and is cut to 2048, still enough for any accepted
    // sprite.
    width = std::min(width, kMaxSide);
    // An atlas without sprites packs to height 0 and still gets an image one pixel high.
    int height = std::max(1, pack(width, true));
    if (height > kMaxSide) Log::Errorf("Atlas '{0}': sprites do not fit in {1} pixels", name_, kMaxSide);
    image_.Resize(width, std::min(height, kMaxSide), 4);
    for (Source* s : order) {
        const IntRect& r = s->sprite->rect;
        for (int y = -kPad; y < s->height + kPad; ++y) {
            // Clamping repeats the edge pixels into the border: for a sprite 3 high, y runs from
            // -1 to 3 and reads rows 0, 0, 1, 2, 2.
            int sy = std::clamp(y, 0, s->height - 1), dy = r.y + y;
            // When the shelves are higher than the limit the image is cut there, and this check
            // keeps the copy inside it.
            if (dy < 0 || dy >= image_.height) continue;
            for (int x = -kPad; x < s->width + kPad; ++x) {
                int sx = std::clamp(x, 0, s->width - 1), dx = r.x + x;
                if (dx < 0 || dx >= image_.width) continue;
                std::memcpy(image_.Pixel(dx, dy), &s->rgba[(static_cast<size_t>(sy) * s->width + sx) * 4], 4);
            }
        }
    }
}

const Sprite* Atlas::FindSpriteNamed(std::string_view name) {
    // Packing first gives the returned sprite a rect that matches the current image.
    Build();
    auto it = sources_.find(std::string(name));
    return it == sources_.end() ? nullptr : it->second.sprite.get();
}

const Image& Atlas::image() {
    Build();
    return image_;
}

Texture* Atlas::TextureOn(Graphics& g) {
    Build();
    if (image_.empty()) return nullptr;
    // The address alone cannot tell a new Graphics placed where an old one was; the expired token
    // does.
    if (!texture_ || graphics_ != &g || token_.expired() || textureVersion_ != version_) {
        texture_ = g.CreateTexture(image_.width, image_.height, image_.pixels.data());
        graphics_ = &g;
        token_ = g.token();
        textureVersion_ = version_;
    }
    return texture_.get();
}

}  // namespace engine
