/*
 * Implements one drawing interface over two back ends: an SDL renderer when renderer_ is set,
 * otherwise a software rasteriser that writes into a surface. The shape helpers build quads and
 * pass them to DrawTriangles, which hands them to the active back end. Blend mode, clip stack and
 * bound target live here; the SDL path copies them into the renderer when they change, while the
 * software path sends them along with each submission. Software drawing is queued, so it must be
 * flushed before its pixels are read.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SoftRasterizer.h"

namespace engine {

// DrawTriangles casts Vertex arrays straight to SDL_Vertex, so a changed size or field order must
// stop the build rather than garble the drawing.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Disjoint rectangles give a zero extent, never a negative one: x spans 0..10 and 20..25 give x0 =
// 20, x1 = 10 and width 0.
IntRect Intersect(const IntRect& a, const IntRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Packs R, G, B, A bytes into the rasteriser's 0xAARRGGBB word: {255, 128, 0, 255} becomes
// 0xFFFF8000.
inline uint32_t ToArgb(const uint8_t* rgba) {
    return (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
}

// Two triangles sharing the diagonal 0-2, so quad corners must be listed in order around the
// outline.
const int kQuad[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

Graphics::Graphics(SDL_Renderer* renderer) : renderer_(renderer) {
    // Additive that also accumulates alpha, so glow keeps showing on a transparent capture; renderers
    // that cannot compose blend modes fall back to plain additive.
    SDL_BlendMode add =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    // Setting the composed mode doubles as the support test, since SDL returns nonzero when the
    // renderer refuses it.
    additiveMode_ =
        SDL_SetRenderDrawBlendMode(renderer_, add) == 0 ? static_cast<int>(add) : SDL_BLENDMODE_ADD;
    // Puts the renderer back in step with the initial blend_; SetBlendMode(Alpha) would return
    // early and not do it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Draws directly into the surface's memory without owning it, so the surface must outlive this
// object. The pitch is converted from bytes to pixels.
Graphics::Graphics(SDL_Surface* surface) : soft_(std::make_shared<SoftRasterizer>()) {
    if (surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        output_.pixels = static_cast<uint32_t*>(surface->pixels);
        output_.width = surface->w;
        output_.height = surface->h;
        output_.pitch = surface->pitch / 4;
    } else {
        Log::Error("Graphics: an offscreen surface must be ARGB8888");
    }
}

Graphics::~Graphics() = default;

int Graphics::width() const {
    if (target_) return target_->width();
    if (!renderer_) return output_.width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Graphics::height() const {
    if (target_) return target_->height();
    if (!renderer_) return output_.height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

static SDL_BlendMode ToSdl(BlendMode m, int additive) {
    switch (m) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return static_cast<SDL_BlendMode>(additive);
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
    }
    // Reached only by a value outside the enum.
    return SDL_BLENDMODE_BLEND;
}

void Graphics::Clear(Color color) {
    // Clearing ignores the clip, so a frame always starts from a known state.
    uint8_t c[4] = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                    Color::ToByte(color.a)};
    if (!renderer_) {
        const SoftSurface& s = SoftTarget();
        soft_->Clear(s, ToArgb(c));
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c[0], c[1], c[2], c[3]);
    SDL_RenderClear(renderer_);
    // Clearing lifted the clip, so the top of the stack is applied again for later draws.
    ApplyClip();
}

bool Graphics::ClearTo(const Texture& image) {
    // The size is compared with the current target, which may be a bound render texture rather
    // than the output.
    if (image.width() != width() || image.height() != height()) return false;
    if (!renderer_) {
        soft_->ClearTo(SoftTarget(), image.soft());
        return true;
    }
    if (!image.sdl()) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(image.sdl(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, image.sdl(), nullptr, nullptr);
    ApplyClip();
    return true;
}

void Graphics::SetBlendMode(BlendMode mode) {
    // Safe to skip only while blend_ and the renderer agree, which is why SetRenderTarget sends
    // the mode again after a switch.
    if (mode == blend_) return;
    blend_ = mode;
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, ToSdl(mode, additiveMode_));
}

void Graphics::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                             const Texture* texture) {
    if (!vertices || vertexCount < 3) return;
    if (indices && indexCount < 3) return;
    if (!renderer_) {
        // A texture without software pixels is ignored and the triangles are drawn in their vertex
        // colours alone.
        const SoftSurface* tex = texture && texture->soft_.pixels ? &texture->soft_ : nullptr;
        soft_->Submit(SoftTarget(), vertices, vertexCount, indices, indices ? indexCount : 0, tex, blend_,
                      clipRect());
        return;
    }
    SDL_Texture* tex = nullptr;
    if (texture && texture->sdl()) {
        tex = texture->sdl();
        // SDL draws textured geometry with the texture's blend mode, not the renderer's.
        int mode = static_cast<int>(ToSdl(blend_, additiveMode_));
        if (texture->blendCache_ != mode) {
            SDL_SetTextureBlendMode(tex, static_cast<SDL_BlendMode>(mode));
            const_cast<Texture*>(texture)->blendCache_ = mode;
        }
    }
    // Null indices go with a count of 0, which makes SDL take the vertices as consecutive triples.
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indices ? indexCount : 0);
}

void Graphics::FillRect(const Rect& r, Color color) {
    Vertex v[4] = {
        {r.x, r.y, color}, {r.xMax(), r.y, color}, {r.xMax(), r.yMax(), color}, {r.x, r.yMax(), color}};
    DrawTriangles(v, 4, kQuad, 6);
}

void Graphics::DrawTexture(const Texture& texture, const Rect& dest, Color tint) {
    DrawTexture(texture,
                Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())), dest,
                tint);
}

void Graphics::DrawTexture(const Texture& texture, const Rect& s, const Rect& d, Color tint) {
    if (texture.width() <= 0 || texture.height() <= 0) return;
    // The source rectangle is in texels and is scaled to 0..1: in a 64-wide texture, x 16 and
    // width 16 give u from 0.25 to 0.5.
    float iw = 1.0f / texture.width(), ih = 1.0f / texture.height();
    float u0 = s.x * iw, v0 = s.y * ih, u1 = s.xMax() * iw, v1 = s.yMax() * ih;
    Vertex v[4] = {{d.x, d.y, tint, u0, v0},
                   {d.xMax(), d.y, tint, u1, v0},
                   {d.xMax(), d.yMax(), tint, u1, v1},
                   {d.x, d.yMax(), tint, u0, v1}};
    DrawTriangles(v, 4, kQuad, 6, &texture);
}

void Graphics::DrawLine(Vector2 a, Vector2 b, float width, Color color) {
    Vector2 d = (b - a).Normalized();
    // Coinciding end points have no direction to widen along, so nothing is drawn.
    if (d == Vector2{}) return;
    // Half the width goes to each side: a line of width 4 from (0, 0) to (10, 0) covers y from -2
    // to 2, with flat ends at the two points.
    Vector2 n = Vector2::Perpendicular(d) * (width * 0.5f);
    Vertex v[4] = {{a.x + n.x, a.y + n.y, color},
                   {b.x + n.x, b.y + n.y, color},
                   {b.x - n.x, b.y - n.y, color},
                   {a.x - n.x, a.y - n.y, color}};
    DrawTriangles(v, 4, kQuad, 6);
}

// An empty result is pushed as well, so each push still has its pop. The clamps matter for a first
// rectangle, which skips Intersect and could carry a negative size.
void Graphics::PushClipRect(const IntRect& rect) {
    IntRect r = clips_.empty() ? rect : Intersect(clips_.back(), rect);
    r.w = std::max(0, r.w);
    r.h = std::max(0, r.h);
    clips_.push_back(r);
    ApplyClip();
}

void Graphics::PopClipRect() {
    if (clips_.empty()) {
        Log::Warning("Graphics: PopClipRect without a matching push");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

IntRect Graphics::clipRect() const {
    if (!clips_.empty()) return clips_.back();
    return {0, 0, width(), height()};
}

// Copies the top of the clip stack to SDL. Call it after any change to clips_ or to the renderer's
// own clip, or the two drift apart.
void Graphics::ApplyClip() {
    if (!renderer_) return;  // the rasteriser reads clipRect() per draw
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const IntRect& c = clips_.back();
    if (c.w <= 0 || c.h <= 0) {
        // SDL takes an empty clip as "no clip"; a 1x1 rectangle off the target draws nothing instead.
        SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &none);
        return;
    }
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Graphics::Flush() {
    if (soft_) soft_->Flush();
}

// The pixels start at zero, which is transparent black. soft_ points into softPixels_, so that
// vector must not be resized afterwards.
std::unique_ptr<Texture> Graphics::MakeSoftTexture(int w, int h) {
    std::unique_ptr<Texture> tex(new Texture());
    tex->rasterizer_ = soft_;
    tex->width_ = w;
    tex->height_ = h;
    tex->softPixels_.assign(static_cast<size_t>(w) * h, 0u);
    tex->soft_ = {tex->softPixels_.data(), w, h, w, true};
    return tex;
}

std::unique_ptr<Texture> Graphics::AdoptSdlTexture(SDL_Texture* t, int w, int h) {
    std::unique_ptr<Texture> tex(new Texture());
    // A weak handle to this Graphics' token, so the texture can tell whether the renderer's owner
    // still exists.
    tex->owner_ = token_;
    tex->texture_ = t;
    tex->width_ = w;
    tex->height_ = h;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex->blendCache_ = SDL_BLENDMODE_BLEND;
    return tex;
}

// Refuses and logs zero, negative and oversized dimensions. The largest accepted size needs 16384
// * 16384 * 4 = 2^30 bytes, which still fits a 32-bit int.
static bool SizeOk(int w, int h, const char* what) {
    // 16384 is beyond any target we make and keeps w * h * 4 far from overflow.
    if (w > 0 && h > 0 && w <= 16384 && h <= 16384) return true;
    Log::Errorf("Graphics: {0} of size {1}x{2} refused", what, w, h);
    return false;
}

// A null rgba skips the upload and leaves filling the texture to a later Update.
std::unique_ptr<Texture> Graphics::CreateTexture(int w, int h, const uint8_t* rgba) {
    if (!SizeOk(w, h, "texture")) return nullptr;
    if (!renderer_) {
        auto tex = MakeSoftTexture(w, h);
        if (rgba) tex->Update(rgba);
        return tex;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error(std::string("Graphics: cannot create texture: ") + SDL_GetError());
        return nullptr;
    }
    auto tex = AdoptSdlTexture(t, w, h);
    tex->SetLinearFilter(true);
    if (rgba) tex->Update(rgba);
    return tex;
}

// The caller keeps ownership of the surface; only the converted copy made for the software path is
// freed here.
std::unique_ptr<Texture> Graphics::CreateTexture(SDL_Surface* surface) {
    if (!surface || !SizeOk(surface->w, surface->h, "texture from a surface")) return nullptr;
    if (!renderer_) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            Log::Error(std::string("Graphics: cannot convert surface: ") + SDL_GetError());
            return nullptr;
        }
        auto tex = MakeSoftTexture(argb->w, argb->h);
        SDL_LockSurface(argb);
        // Copied row by row because SDL may pad rows, making the pitch larger than w * 4 bytes,
        // while the texture's rows are packed.
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                y * argb->pitch);
            std::copy(row, row + argb->w, tex->softPixels_.data() + static_cast<size_t>(y) * argb->w);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return tex;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::Error(std::string("Graphics: cannot create texture from surface: ") + SDL_GetError());
        return nullptr;
    }
    auto tex = AdoptSdlTexture(t, surface->w, surface->h);
    tex->SetLinearFilter(true);
    return tex;
}

std::unique_ptr<Texture> Graphics::CreateRenderTexture(int w, int h) {
    if (!SizeOk(w, h, "render texture")) return nullptr;
    if (!renderer_) {
        auto tex = MakeSoftTexture(w, h);
        // Needs no clear, as MakeSoftTexture has already zeroed the pixels.
        tex->target_ = true;
        return tex;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Log::Error(std::string("Graphics: cannot create render texture: ") + SDL_GetError());
        return nullptr;
    }
    auto tex = AdoptSdlTexture(t, w, h);
    tex->target_ = true;
    // A new SDL target has undefined contents, so it is bound briefly and cleared, then the
    // earlier target is bound again.
    Texture* previous = target_;
    if (SetRenderTarget(tex.get())) {
        Clear(Color::clear());
        SetRenderTarget(previous);
    }
    return tex;
}

bool Graphics::SetRenderTarget(Texture* texture) {
    // Binding the current target again leaves its clips untouched.
    if (texture == target_) return true;
    if (texture && !texture->isRenderTexture()) {
        Log::Error("Graphics: only a render texture can be drawn into");
        return false;
    }
    // SDL switches before any member changes, so a refusal leaves target and clips as they were.
    if (renderer_ && SDL_SetRenderTarget(renderer_, texture ? texture->sdl() : nullptr) != 0) {
        Log::Error(std::string("Graphics: cannot switch render target: ") + SDL_GetError());
        return false;
    }
    // Only the output's stack is saved. Going output, A, B, output: the first step stores the
    // clips, A to B just empties the current stack, and the last step swaps the stored ones back.
    if (!target_) savedClips_.swap(clips_);  // leaving the output: keep its clips for the return
    clips_.clear();
    if (!texture) clips_.swap(savedClips_);
    target_ = texture;
    // Sends blend mode and clip again so that the renderer's state for the new target matches the
    // members.
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_, additiveMode_));
    ApplyClip();
    return true;
}

// Copies the whole current target into out, resized to 4 or 3 channels. Returns false for an empty
// target or when SDL fails; in the latter case out has already been resized.
bool Graphics::ReadPixels(Image& out, bool withAlpha) const {
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    out.Resize(w, h, withAlpha ? 4 : 3);
    if (!renderer_) {
        // Queued triangles must reach the surface before it is read.
        soft_->Flush();
        const SoftSurface& s = SoftTarget();
        uint8_t* o = out.pixels.data();
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = s.pixels + static_cast<size_t>(y) * s.pitch;
            for (int x = 0; x < w; ++x) {
                uint32_t p = row[x];
                *o++ = (p >> 16) & 255;
                *o++ = (p >> 8) & 255;
                *o++ = p & 255;
                if (withAlpha) *o++ = p >> 24;
            }
        }
    } else {
        Uint32 format = withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
        SDL_RenderSetClipRect(renderer_, nullptr);  // reading must not be clipped
        // Rows are written packed, so the pitch is exactly w * channels, and the format chosen
        // above must match that channel count.
        int rc = SDL_RenderReadPixels(renderer_, nullptr, format, out.pixels.data(), w * out.channels);
        const_cast<Graphics*>(this)->ApplyClip();
        if (rc != 0) {
            Log::Error(std::string("Graphics: cannot read pixels: ") + SDL_GetError());
            return false;
        }
    }
    if (withAlpha) {
        for (size_t i = 0; i < out.pixels.size(); i += 4) {
            uint8_t* p = &out.pixels[i];
            int a = p[3];
            if (a == 255) continue;
            // Fully transparent pixels have no colour to recover; black also avoids dividing by
            // zero.
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            // Divides by alpha with rounding: colour 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Additive drawing can leave colour above alpha, as with 200 at alpha 100, which
            // works out to 510 and is capped at 255.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
        }
    }
    return true;
}

}  // namespace engine
