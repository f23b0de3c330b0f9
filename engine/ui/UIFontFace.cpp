/*
 * Opens font files through SDL_ttf and caches what it reads from them: one face per file and
 * index, one Sized per pixel size, and within that the glyphs and kerning pairs. Open reads the
 * file into memory and registers the face; At then opens a size on those bytes, and its result is
 * what Metrics, Rendered and Kerning work on. The registry owns the faces and each face owns its
 * sizes, so the returned pointers last as long as their owner.
 */
#include "engine/ui/UIFontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct FaceRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<UIFontFace>> faces;
};
FaceRegistry& Faces() {
    return EngineContext::Get<FaceRegistry>();
}
// Starts SDL_ttf on first use; after a failure the next call tries again.
bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Errorf("UIFont: SDL_ttf cannot start: {0}", TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

// This body runs before data_ is freed, so the fonts are closed while the bytes they read from
// still exist.
UIFontFace::~UIFontFace() {
    // SDL_ttf may already be shut down at exit; its fonts are freed with it then.
    if (TTF_WasInit() <= 0) return;
    for (auto& [size, s] : sizes_)
        if (s->font) TTF_CloseFont(s->font);
}

UIFontFace* UIFontFace::Open(const std::string& path, int faceIndex) {
    FaceRegistry& r = Faces();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The index is part of the key because one collection file can hold several faces.
    std::string key = path + "#" + std::to_string(faceIndex);
    if (auto it = r.faces.find(key); it != r.faces.end()) return it->second.get();
    if (!EnsureTtf()) return nullptr;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Errorf("UIFont: cannot read the font file {0}", path);
        return nullptr;
    }
    std::unique_ptr<UIFontFace> face(new UIFontFace());
    face->data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    face->path_ = path;
    face->index_ = faceIndex;
    // Opening one size proves that the data is a usable font before the face is registered; on
    // failure the face is dropped and a later Open starts over. The size stays cached, and
    // Provides uses it.
    Sized* probe = face->At(16);
    if (!probe) return nullptr;
    if (const char* fam = TTF_FontFaceFamilyName(probe->font)) face->family_ = fam;
    UIFontFace* raw = face.get();
    r.faces.emplace(key, std::move(face));
    return raw;
}

UIFontFace::Sized* UIFontFace::At(int pixelSize) {
    // Clamped before the lookup, so 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second.get();
    // SDL_ttf reads from data_ without copying it, so data_ must not change once a size is open.
    // The argument 1 below makes SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, index_) : nullptr;
    if (!font) {
        Log::Errorf("UIFont: cannot open {0} at size {1}: {2}", path_, pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto s = std::make_unique<Sized>();
    s->font = font;
    s->size = pixelSize;
    s->ascent = TTF_FontAscent(font);
    s->descent = TTF_FontDescent(font);
    s->lineSkip = TTF_FontLineSkip(font);
    s->height = TTF_FontHeight(font);
    // The Sized sits behind a unique_ptr, so its address holds when the map grows.
    Sized* raw = s.get();
    sizes_.emplace(pixelSize, std::move(s));
    return raw;
}

bool UIFontFace::Provides(uint32_t cp) {
    if (auto it = provides_.find(cp); it != provides_.end()) return it->second;
    // Which characters a font has does not depend on the size, so one size answers for all.
    Sized* s = At(16);
    bool has = s && TTF_GlyphIsProvided32(s->font, cp) != 0;
    provides_.emplace(cp, has);
    return has;
}

const UIFontFace::Glyph& UIFontFace::Metrics(Sized& s, uint32_t cp) {
    // A new entry is filled once. If the metrics call fails it keeps its zeros and is not asked
    // again.
    auto [it, inserted] = s.glyphs.try_emplace(cp);
    Glyph& g = it->second;
    if (!inserted) return g;
    g.provided = TTF_GlyphIsProvided32(s.font, cp) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(s.font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
        g.advance = adv;
        g.minX = minx;
        g.maxX = maxx;
    }
    return g;
}

const UIFontFace::Glyph& UIFontFace::Rendered(Sized& s, uint32_t cp) {
    // Has to come first: it fills advance and minX. Otherwise the lookup below would create a
    // blank glyph that Metrics would later take as already measured.
    Metrics(s, cp);
    Glyph& g = s.glyphs[cp];
    if (g.rendered) return g;
    // Set before rendering, so a glyph that cannot be rendered is not tried again and keeps an
    // empty bitmap.
    g.rendered = true;
    SDL_Surface* surf = TTF_RenderGlyph32_Blended(s.font, cp, SDL_Color{255, 255, 255, 255});
    if (!surf) return g;
    // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of it.
    g.bitmapX = std::min(0, g.minX);
    g.bitmapWidth = surf->w;
    g.bitmapHeight = surf->h;
    g.coverage.resize(static_cast<size_t>(surf->w) * surf->h);
    SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surf
                            : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            // Rows are pitch bytes apart, which can be more than the width times 4. In ARGB8888
            // the top byte is alpha, so a pixel 0x80FFFFFF gives a coverage of 0x80.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                g.coverage[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        if (argb != surf) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surf);
    return g;
}

int UIFontFace::Kerning(Sized& s, uint32_t previous, uint32_t cp) {
    // The previous character fills the upper 32 bits, so "AV" and "VA" get different keys. Pairs
    // without kerning are cached too, as 0.
    uint64_t key = (static_cast<uint64_t>(previous) << 32) | cp;
    if (auto it = s.kerning.find(key); it != s.kerning.end()) return it->second;
    int k = TTF_GetFontKerningSizeGlyphs32(s.font, previous, cp);
    s.kerning.emplace(key, k);
    return k;
}

}  // namespace engine
