#pragma once
#include <memory>
#include <string>

#include "engine/render/Graphics.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct Image;

// Where a frame is drawn: a window (SDL picks an accelerated renderer, falling back to software) or an
// offscreen SDL_Surface drawn by our software rasteriser (headless runs, captures, tests). Each target
// owns the Graphics that draws into it.
class RenderTarget {
public:
    struct WindowOptions {
        std::string title;
        int width = 720;  // portrait by default
        int height = 1280;
        bool resizable = true;
        bool vsync = true;
    };

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Both return nullptr with a logged error when SDL refuses.
    static std::unique_ptr<RenderTarget> CreateWindow(const WindowOptions& options);
    static std::unique_ptr<RenderTarget> CreateOffscreen(int width, int height);

    bool isWindow() const { return window_ != nullptr; }
    // Output size in pixels (a window's drawable size, which follows resizes and high-DPI scaling).
    int width() const;
    int height() const;

    Graphics& graphics() { return *graphics_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }  // null offscreen
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Surface* sdlSurface() const { return surface_; }

    // Shows the frame in a window; a no-op offscreen (the surface already holds it).
    void Present();
    // Reads the back buffer (before Present for a window). RGB drops alpha; RGBA keeps the target's
    // alpha, un-premultiplied, for captures on a transparent background.
    bool ReadPixels(Image& out, bool withAlpha) const;

private:
    RenderTarget() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Graphics> graphics_;
    bool ownsVideo_ = false;
};

}  // namespace engine
