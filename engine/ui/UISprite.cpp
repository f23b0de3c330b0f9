/*
 * Draws a sprite of a named atlas into the widget's geometry: whole, in nine parts or partly
 * filled. The setters store values and raise changed_ where the picture depends on them. Resolve
 * turns the two names into pointers, image size and borders, and Prepare runs it ahead of the base
 * class's work, so that OnFill and atlasTexture can use the cached results. The fill methods work
 * in the widget's local rectangle, where y runs up.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UIShapes.h"

namespace engine {

void UISprite::Reflect(TypeBuilder<UISprite>& t) {
    t.Base<Widget>()
        .Field("atlas", &UISprite::atlasName_)
        .Field("spriteName", &UISprite::spriteName_)
        .Field("spriteType", &UISprite::type_)
        .Field("fillDirection", &UISprite::fillDirection_)
        .Field("fillAmount", &UISprite::fillAmount_)
        .Field("invert", &UISprite::invert_)
        .Field("fillCenter", &UISprite::fillCenter);
}

void UISprite::SetAtlas(const std::string& atlas) {
    if (atlas == atlasName_) return;
    atlasName_ = atlas;
    // The next Resolve looks the names up again, and a name that is missing this time gets its own
    // warning.
    resolved_ = false;
    reported_ = false;
    changed_ = true;
}

void UISprite::SetSpriteName(const std::string& sprite) {
    if (sprite == spriteName_) return;
    spriteName_ = sprite;
    resolved_ = false;
    reported_ = false;
    changed_ = true;
}

void UISprite::SetType(UISpriteType t) {
    if (t == type_) return;
    type_ = t;
    changed_ = true;
}

void UISprite::SetFillDirection(UIFillDirection d) {
    if (d == fillDirection_) return;
    fillDirection_ = d;
    changed_ = true;
}

void UISprite::SetFillAmount(float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    // The other types do not draw the amount, so their geometry can stay. A later switch to Filled
    // raises changed_ in SetType.
    if (type_ == UISpriteType::Filled) changed_ = true;
}

void UISprite::SetInvert(bool invert) {
    if (invert == invert_) return;
    invert_ = invert;
    changed_ = true;
}

void UISprite::Resolve() {
    // Done before the generation is read, so that anything this call registers is already counted
    // in it.
    if (atlasName_ == UIShapes::DefaultAtlas) UIShapes::EnsureDefaultAtlas();
    uint64_t gen = Atlas::registryGeneration();
    // The cached pointers hold while both the registry's generation and the atlas's version stand.
    // The generation is compared first because atlas_ may only be dereferenced when it matches.
    if (resolved_ && gen == generation_ && (!atlas_ || atlas_->version() == atlasVersion_)) return;
    resolved_ = true;
    generation_ = gen;
    atlas_ = Atlas::Find(atlasName_);
    data_ = atlas_ ? atlas_->FindSpriteNamed(spriteName_) : nullptr;
    atlasVersion_ = atlas_ ? atlas_->version() : 0;
    if (atlas_) {
        // At least 1, since SpriteUV divides by these sizes.
        imageW_ = std::max(1, atlas_->image().width);
        imageH_ = std::max(1, atlas_->image().height);
    }
    // The borders are copied here, so a change to the table takes effect at the next lookup.
    border_ = UISpriteBorders::Get(atlasName_, spriteName_);
    changed_ = true;
    if (!data_ && !reported_) {
        reported_ = true;
        Log::Warningf("UISprite: '{0}' has no sprite '{1}' in the atlas '{2}'", name(), spriteName_,
                      atlasName_);
    }
}

const Sprite* UISprite::sprite() {
    Resolve();
    return data_;
}

Atlas* UISprite::atlas() {
    Resolve();
    return atlas_;
}

void UISprite::MakePixelPerfect() {
    if (const Sprite* s = sprite()) SetDimensions(s->rect.w, s->rect.h);
}

void UISprite::Prepare(float pixelsPerUnit) {
    Resolve();
    Widget::Prepare(pixelsPerUnit);
}

Atlas* UISprite::atlasTexture() const {
    return data_ ? atlas_ : nullptr;
}

void UISprite::OnFill(UIGeometry& g, float) {
    // A widget without area is turned away here, which also keeps the divisions by width and
    // height in FillFilled valid.
    if (!data_ || !atlas_ || width() <= 0 || height() <= 0) return;
    switch (type_) {
        case UISpriteType::Sliced:
            FillSliced(g);
            break;
        case UISpriteType::Filled:
            FillFilled(g);
            break;
        default:
            FillSimple(g);
            break;
    }
}

namespace {
struct UV {
    float u0, v0, u1, v1;  // v0 at the sprite's top
};
// A 32 by 32 sprite at (64, 0) in an image of 256 by 128 gives u from 0.25 to 0.375 and v from 0
// to 0.25.
UV SpriteUV(int imageW, int imageH, const IntRect& s) {
    float iw = static_cast<float>(imageW), ih = static_cast<float>(imageH);
    return {s.x / iw, s.y / ih, (s.x + s.w) / iw, (s.y + s.h) / ih};
}
}  // namespace

void UISprite::FillSimple(UIGeometry& g) const {
    Rect r = localRect();
    UV uv = SpriteUV(imageW_, imageH_, data_->rect);
    // Positions start at the bottom left but texture coordinates at the top left, so v0 belongs to
    // yMax.
    g.AddQuad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.u0, uv.v0, uv.u1, uv.v1, Color::white());
}

void UISprite::FillSliced(UIGeometry& g) const {
    if (!border_.any()) {
        FillSimple(g);
        return;
    }
    Rect r = localRect();
    const IntRect& s = data_->rect;
    float iw = static_cast<float>(imageW_), ih = static_cast<float>(imageH_);
    // Borders in sprite pixels, clamped to the sprite.
    int bL = std::clamp(border_.left, 0, s.w), bR = std::clamp(border_.right, 0, s.w - bL);
    // In each pair the second border gets only what the first leaves: with a height of 10, bottom
    // 8 and top 5 become 8 and 2.
    int bB = std::clamp(border_.bottom, 0, s.h), bT = std::clamp(border_.top, 0, s.h - bB);
    // Borders keep their size in UI units; a widget smaller than its borders scales them down.
    float bl = static_cast<float>(bL), br = static_cast<float>(bR);
    float bb = static_cast<float>(bB), bt = static_cast<float>(bT);
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 20 and 20 in a width of 30 shrink by 0.75 to 15 each, which leaves no middle
        // column.
        float f = r.width / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float f = r.height / (bb + bt);
        bb *= f;
        bt *= f;
    }
    // Positions use the scaled borders and texture coordinates the unscaled ones, so a squeezed
    // border still shows its whole picture.
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    float us[4] = {s.x / iw, (s.x + bL) / iw, (s.x + s.w - bR) / iw, (s.x + s.w) / iw};
    // Texture rows run down: the bottom of the sprite is its last row.
    float vs[4] = {(s.y + s.h) / ih, (s.y + s.h - bB) / ih, (s.y + bT) / ih, s.y / ih};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter) continue;
            // Drops parts without area, such as the column of a zero border.
            if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
            g.AddQuad(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], us[xi], vs[yi + 1], us[xi + 1], vs[yi],
                      Color::white());
        }
}

void UISprite::FillFilled(UIGeometry& g) const {
    // A scene file sets the field directly: keep it to 0..1 as SetFillAmount does.
    float amount = Mathf::Clamp01(fillAmount_);
    // Written as a negation so that NaN would end here too.
    if (!(amount > 0.0f)) return;
    Rect r = localRect();
    UV uv = SpriteUV(imageW_, imageH_, data_->rect);
    // Texture coordinates follow the position linearly across the rectangle.
    auto uvAt = [&](Vector2 p) {
        float tx = (p.x - r.xMin()) / r.width, ty = (p.y - r.yMin()) / r.height;
        return Vector2{uv.u0 + (uv.u1 - uv.u0) * tx, uv.v1 + (uv.v0 - uv.v1) * ty};
    };
    if (fillDirection_ == UIFillDirection::Horizontal || fillDirection_ == UIFillDirection::Vertical) {
        float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
        if (fillDirection_ == UIFillDirection::Horizontal) {
            if (invert_)
                x0 = x1 - r.width * amount;
            else
                x1 = x0 + r.width * amount;
        } else {
            if (invert_)
                y0 = y1 - r.height * amount;
            else
                y1 = y0 + r.height * amount;
        }
        // The picture is cut, not squeezed: an amount of 0.25 on a width of 200 draws 50 units
        // with the first quarter of the texture.
        Vector2 a = uvAt({x0, y0}), b = uvAt({x1, y1});
        g.AddQuad(x0, y0, x1, y1, a.x, b.y, b.x, a.y, Color::white());
        return;
    }
    // Radial: a fan from the centre over the swept angle, clockwise from the top (counter-clockwise
    // inverted), its outer points on the rectangle's edge.
    Vector2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto edgePoint = [&](float angle) {  // angle in radians from the top, clockwise
        float dx = std::sin(angle), dy = std::cos(angle);
        // The ray from the centre is stretched to the nearer of the side and the top or bottom
        // edge. A component close to zero is skipped to avoid dividing by it; sine and cosine are
        // never both that small, so t always gets a real length.
        float t = 1e30f;
        if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    float sweep = amount * 2.0f * Mathf::PI;
    float dir = invert_ ? -1.0f : 1.0f;
    // Edge points at the start, at every corner passed and at the end.
    std::vector<float> angles{0.0f};
    // The angle from the top to the top right corner, 45 degrees in a square. There an amount of
    // 0.5 sweeps 180 degrees and passes the corners at 45 and 135, so the angles 0, 45, 135 and
    // 180 give three triangles. Without the corner points the fan would cut the corners off.
    float cornerA = std::atan2(hw, hh);
    float corners[4] = {cornerA, Mathf::PI - cornerA, Mathf::PI + cornerA, 2.0f * Mathf::PI - cornerA};
    for (float ca : corners)
        if (ca < sweep) angles.push_back(ca);
    angles.push_back(sweep);
    int center = g.AddVertex(c, uvAt(c), Color::white());
    int prev = -1;
    for (float a : angles) {
        Vector2 p = edgePoint(a * dir);
        int i = g.AddVertex(p, uvAt(p), Color::white());
        if (prev >= 0) {
            // Negated angles run the other way round, so the last two vertices swap to keep the
            // same winding.
            if (invert_)
                g.AddTriangle(center, i, prev);
            else
                g.AddTriangle(center, prev, i);
        }
        prev = i;
    }
}

}  // namespace engine
