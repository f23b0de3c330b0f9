/*
 * Builds a drawing destination on SDL, either a window with a renderer or a surface in memory, and
 * tears it down again. The factories fill a RenderTarget held by a unique_ptr and simply return on
 * failure, so its destructor releases whatever exists by then. Size, flushing and reading go
 * through the Graphics made as the last step.
 */
#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

RenderTarget::~RenderTarget() {
    // Order matters: Graphics draws through the renderer or surface and goes first, the renderer
    // goes before its window, and video shuts down last.
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<RenderTarget> RenderTarget::CreateWindow(const WindowOptions& o) {
    // SDL counts these starts, so each success needs one quit. Until the object exists that is
    // done by hand; once ownsVideo_ is set, the destructor does it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("RenderTarget: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing: a window there is never seen, and a
    // game waiting for a player who cannot see it would run for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        Log::Error(std::string("RenderTarget: no display is available (video driver '") + driver + "')");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // Width and height fall back separately: 0x600 opens as 720x600. With high DPI allowed, the
    // drawable size in pixels can exceed the size asked for here.
    t->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width > 0 ? o.width : 720, o.height > 0 ? o.height : 1280, flags);
    if (!t->window_) {
        Log::Error(std::string("RenderTarget: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, rflags);
    if (!t->renderer_) {
        Log::Warning(std::string("RenderTarget: no accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        // The second attempt leaves out the vsync and target texture flags. Only if this fails too
        // is the window given up.
        t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!t->renderer_) {
        Log::Error(std::string("RenderTarget: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    t->graphics_ = std::make_unique<Graphics>(t->renderer_);
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderTarget: offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " refused");
        return nullptr;
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    // The software rasteriser draws ARGB8888, the format SDL's blitters also handle fastest.
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface_) {
        Log::Error(std::string("RenderTarget: cannot create offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    // Zero in ARGB8888 has no alpha, so the surface starts fully transparent.
    SDL_FillRect(t->surface_, nullptr, 0);
    t->graphics_ = std::make_unique<Graphics>(t->surface_);
    return t;
}

int RenderTarget::width() const {
    return graphics_ ? graphics_->width() : 0;
}
int RenderTarget::height() const {
    return graphics_ ? graphics_->height() : 0;
}

void RenderTarget::Present() {
    // Flushed before presenting, so that drawing still queued reaches this frame.
    if (graphics_) graphics_->Flush();
    if (window_) SDL_RenderPresent(renderer_);
}

bool RenderTarget::ReadPixels(Image& out, bool withAlpha) const {
    return graphics_ && graphics_->ReadPixels(out, withAlpha);
}

}  // namespace engine
