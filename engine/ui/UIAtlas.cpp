/*
 * Packs procedurally painted sprites onto one RGBA page and keeps the finished atlases in a
 * process-wide registry. Add only queues a sprite; Pack places the queue, runs the painters and
 * publishes the sprite table, the image and a higher revision together. Register packs whatever is
 * still queued, then either stores the atlas or moves its contents into the one already registered
 * under that name.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/ui/UIShapes.h"

namespace engine {

namespace {
// The mutex guards both the map and the flag. Atlases are held by pointer, so the addresses handed
// out stay valid when the map grows.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<UIAtlas>> atlases;
    bool builtDefault = false;
};
Registry& Reg() {
    static Registry r;
    return r;
}
constexpr int kGutter = 2;
constexpr int kMaxPage = 4096;
}  // namespace

// The result points into the sprite table, which Pack and Register replace, so look it up again
// once the revision has changed.
const UISpriteData* UIAtlas::GetSprite(std::string_view sprite) const {
    auto it = sprites_.find(std::string(sprite));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> UIAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (auto& [k, v] : sprites_) names.push_back(k);
    std::sort(names.begin(), names.end());
    return names;
}

// The size is limited to 4092 so that the sprite and its two gutters fit on the largest page.
// Opposite borders may not overlap: with width 10, left 7 and right 5, right is cut to 3. The
// painter does not run until Pack.
void UIAtlas::Add(std::string sprite, int width, int height, Painter painter, int bl, int bb, int br, int bt) {
    Pending p;
    p.data.name = std::move(sprite);
    p.data.width = std::clamp(width, 1, kMaxPage - 2 * kGutter);
    p.data.height = std::clamp(height, 1, kMaxPage - 2 * kGutter);
    p.data.borderLeft = std::clamp(bl, 0, p.data.width);
    p.data.borderRight = std::clamp(br, 0, p.data.width - p.data.borderLeft);
    p.data.borderBottom = std::clamp(bb, 0, p.data.height);
    p.data.borderTop = std::clamp(bt, 0, p.data.height - p.data.borderBottom);
    p.painter = std::move(painter);
    pending_.push_back(std::move(p));
}

// The page holds just the sprites queued since the last Pack; earlier ones are dropped. On failure
// the old table, the image and the queue remain.
bool UIAtlas::Pack() {
    // Shelves, tallest sprites first, on the narrowest power-of-two page that holds them.
    std::vector<size_t> order(pending_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pending_[a].data.height > pending_[b].data.height;
    });
    long long area = 0;
    int widest = 1;
    for (auto& p : pending_) {
        area += static_cast<long long>(p.data.width + 2 * kGutter) * (p.data.height + 2 * kGutter);
        widest = std::max(widest, p.data.width + 2 * kGutter);
    }
    // Starts at the smallest power of two that fits the widest sprite and whose square covers the
    // total area. Two 60 by 60 sprites take 64 by 64 each with gutters, 8192 pixels in all, so 64
    // is too small and 128 is tried first.
    int pageW = 64;
    while (pageW < widest || static_cast<long long>(pageW) * pageW < area) pageW *= 2;
    int pageH = 0;
    for (;; pageW *= 2) {
        if (pageW > kMaxPage) {
            Log::Errorf("UIAtlas: the sprites of '{0}' do not fit on one page", name_);
            return false;
        }
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            UISpriteData& d = pending_[i].data;
            int w = d.width + 2 * kGutter, h = d.height + 2 * kGutter;
            // The sprite would cross the right edge, so a new shelf opens below the tallest one on
            // the current shelf.
            if (x + w > pageW) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            d.x = x + kGutter;
            d.y = y + kGutter;
            x += w;
            shelf = std::max(shelf, h);
        }
        pageH = y + shelf;
        if (pageH <= kMaxPage) break;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(pageW) * pageH * 4, 0);
    std::vector<uint8_t> scratch;
    sprites_.clear();
    for (auto& p : pending_) {
        UISpriteData& d = p.data;
        // The buffer is reused, so it is cleared for each sprite; one without a painter stays
        // transparent.
        scratch.assign(static_cast<size_t>(d.width) * d.height * 4, 0);
        if (p.painter) p.painter(d.width, d.height, scratch.data());
        // Copy with the edge pixels repeated into the gutter.
        for (int gy = -kGutter; gy < d.height + kGutter; ++gy) {
            // Gutter rows fall back to the nearest real row: for height 8, row -2 reads row 0 and
            // row 9 reads row 7.
            int sy = std::clamp(gy, 0, d.height - 1);
            for (int gx = -kGutter; gx < d.width + kGutter; ++gx) {
                int sx = std::clamp(gx, 0, d.width - 1);
                const uint8_t* src = &scratch[(static_cast<size_t>(sy) * d.width + sx) * 4];
                uint8_t* dst = &pixels[(static_cast<size_t>(d.y + gy) * pageW + (d.x + gx)) * 4];
                std::memcpy(dst, src, 4);
            }
        }
        // For a repeated name the sprite added last wins, though each copy takes up room on the
        // page.
        sprites_[d.name] = d;
    }
    pending_.clear();
    image_.width = pageW;
    image_.height = pageH;
    image_.rgba = std::move(pixels);
    image_.Touch();
    ++revision_;
    return true;
}

UIAtlas* UIAtlas::Register(std::unique_ptr<UIAtlas> atlas) {
    if (!atlas) return nullptr;
    if (!atlas->pending_.empty() && !atlas->Pack()) return nullptr;
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.atlases.find(atlas->name_);
    if (it == r.atlases.end()) {
        UIAtlas* raw = atlas.get();
        r.atlases.emplace(atlas->name_, std::move(atlas));
        return raw;
    }
    // Same object, new contents: widgets holding the atlas see the change through its revision.
    UIAtlas& existing = *it->second;
    existing.sprites_ = std::move(atlas->sprites_);
    existing.image_.width = atlas->image_.width;
    existing.image_.height = atlas->image_.height;
    existing.image_.rgba = std::move(atlas->image_.rgba);
    existing.image_.Touch();
    // Ends above both revisions, so a sprite that remembers either one notices the change: 3 and 2
    // give 4.
    existing.revision_ = std::max(existing.revision_, atlas->revision_) + 1;
    return &existing;
}

UIAtlas* UIAtlas::Find(std::string_view name) {
    Registry& r = Reg();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.atlases.find(std::string(name));
        if (it != r.atlases.end()) return it->second.get();
        if (r.builtDefault || name != DefaultName) return nullptr;
        // Set before building, so the default atlas is built at most once.
        r.builtDefault = true;
    }
    // Runs after the lock's scope has closed, because Register locks the same non-recursive mutex
    // and would deadlock.
    return Register(UIShapes::BuildDefaultAtlas());
}

}  // namespace engine
