/*
 * Draws one atlas sprite as a textured quad. The sprite is held by name and resolved to a pointer,
 * which is looked up again only when the name or the atlas registry's generation changes. Draw
 * then rebuilds the quad only when its key of sprite, atlas version, size and flips differs from
 * the last one built.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::SetSprite(const Sprite* s) {
    resolved_ = s;
    sprite.name = s && s->atlas ? s->atlas->name() + "/" + s->name : std::string();
    resolvedName_ = sprite.name;
    generation_ = Atlas::registryGeneration();
}

const Sprite* SpriteRenderer::currentSprite() {
    // Only a changed name costs a lookup.
    if (sprite.name != resolvedName_ || generation_ != Atlas::registryGeneration()) {
        resolvedName_ = sprite.name;
        generation_ = Atlas::registryGeneration();
        // Forces a rebuild even if the newly found sprite sits at the old one's address.
        built_ = {};
        resolved_ = sprite.name.empty() ? nullptr : Atlas::FindSprite(sprite.name);
        // Logged once per change, because the name and generation were recorded above.
        if (!resolved_ && !sprite.name.empty())
            Log::Warning("SpriteRenderer: no sprite '" + sprite.name + "'");
    }
    return resolved_;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    const Sprite* s = currentSprite();
    if (!s || !s->atlas || !ctx.batch->graphics()) return;
    Texture* tex = s->atlas->TextureOn(*ctx.batch->graphics());
    if (!tex) return;
    Key key{s, s->atlas->version(), size, flipX, flipY};
    if (!(key == built_)) {
        built_ = key;
        mesh_.Clear();
        Vector2 sz = size.x > 0 && size.y > 0 ? size : s->size();
        // Places the pivot at the local origin: a 2 by 1 sprite with pivot (0.5, 0.5) starts at
        // (-1, -0.5).
        float x0 = -s->pivot.x * sz.x, y0 = -s->pivot.y * sz.y;
        float iw = 1.0f / tex->width(), ih = 1.0f / tex->height();
        float u0 = s->rect.x * iw, u1 = (s->rect.x + s->rect.w) * iw;
        float vTop = s->rect.y * ih, vBottom = (s->rect.y + s->rect.h) * ih;
        // Flipping swaps texture coordinates only, so the quad keeps its place even with an
        // off-centre pivot.
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(vTop, vBottom);
        Color w = Color::white();
        int a = mesh_.Add({x0, y0}, w, {}, {u0, vBottom});
        int b = mesh_.Add({x0 + sz.x, y0}, w, {}, {u1, vBottom});
        int c = mesh_.Add({x0 + sz.x, y0 + sz.y}, w, {}, {u1, vTop});
        int d = mesh_.Add({x0, y0 + sz.y}, w, {}, {u0, vTop});
        mesh_.Quad(a, b, c, d);
        mesh_.rim = {{a, Vector2(-1, -1).Normalized()},
                     {b, Vector2(1, -1).Normalized()},
                     {c, Vector2(1, 1).Normalized()},
                     {d, Vector2(-1, 1).Normalized()}};
    }
    EmitMesh(ctx, mesh_, LocalToWorld(transform()), tex);
}

}  // namespace engine
