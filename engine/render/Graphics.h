#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/SoftSurface.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct Image;
class SoftRasterizer;

// One vertex in target pixels (origin top left, y down), with a colour and texture coordinates.
// Laid out exactly as SDL_Vertex so that batches go to SDL without a copy.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    float u = 0.0f;
    float v = 0.0f;

    Vertex() = default;
    Vertex(float x_, float y_, Color c, float u_ = 0.0f, float v_ = 0.0f)
        : x(x_),
          y(y_),
          r(Color::ToByte(c.r)),
          g(Color::ToByte(c.g)),
          b(Color::ToByte(c.b)),
          a(Color::ToByte(c.a)),
          u(u_),
          v(v_) {}
    void SetColor(Color c) {
        r = Color::ToByte(c.r);
        g = Color::ToByte(c.g);
        b = Color::ToByte(c.b);
        a = Color::ToByte(c.a);
    }
};

enum class BlendMode {
    None,      // overwrite
    Alpha,     // src * a + dst * (1 - a): the default
    Additive,  // src * a + dst: glow and bioluminescence
    Multiply,  // src * dst
};

// Integer pixel rectangle (origin top left).
struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const IntRect&) const = default;
};

// The immediate drawing layer over one SDL renderer: triangles with per-vertex colours and an optional
// texture, blend modes, nested clip rectangles, render-texture targets. Everything drawn in the world and
// the UI goes through here. Coordinates are target pixels, origin top left, y down.
//
// Render targets make their Graphics; draw code only receives a reference. A window draws through SDL's
// renderer; an offscreen target rasterises in software into its surface (SDL's own software triangle path
// allocates a surface per blended triangle, far too slow for a full frame).
class Graphics {
public:
    explicit Graphics(SDL_Renderer* renderer);
    explicit Graphics(SDL_Surface* surface);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The SDL renderer behind a window target (debug overlays draw through it); null offscreen.
    SDL_Renderer* sdl() const { return renderer_; }
    bool isSoftware() const { return renderer_ == nullptr; }
    // Expires when this Graphics is destroyed: lets texture caches tell a live target from a new one at
    // the same address.
    std::weak_ptr<const char> token() const { return token_; }

    // Pixel size of what is drawn into now: the bound render texture, else the output.
    int width() const;
    int height() const;

    void Clear(Color color);
    // Fills the whole target with a picture of its size, as fast as a clear (the clip is ignored).
    // Returns false, drawing nothing, when the sizes differ.
    bool ClearTo(const Texture& image);

    void SetBlendMode(BlendMode mode);
    BlendMode blendMode() const { return blend_; }

    // Filled triangles: `indices` (3 per triangle) into `vertices`, or consecutive triples when
    // `indices` is null. The texture (optional) is sampled at each vertex's (u, v) in [0,1] and multiplied
    // by its colour; it is drawn with the current blend mode.
    void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices = nullptr,
                       int indexCount = 0, const Texture* texture = nullptr);
    void DrawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       const Texture* texture = nullptr) {
        DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                      static_cast<int>(indices.size()), texture);
    }
    // Conveniences built on DrawTriangles.
    void FillRect(const Rect& rect, Color color);
    void DrawTexture(const Texture& texture, const Rect& dest, Color tint = Color::white());
    void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, Color tint);
    void DrawLine(Vector2 a, Vector2 b, float width, Color color);

    // Clip rectangles nest: each push intersects with the one below; pop restores it.
    void PushClipRect(const IntRect& rect);
    void PopClipRect();
    bool hasClipRect() const { return !clips_.empty(); }
    IntRect clipRect() const;  // the whole target when none

    // Textures. RGBA pixels are rows top to bottom, straight alpha. nullptr with a logged error on
    // failure (zero size, SDL refusal).
    std::unique_ptr<Texture> CreateTexture(int width, int height, const uint8_t* rgba);
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface);
    // A texture that can be drawn into (with a transparent start).
    std::unique_ptr<Texture> CreateRenderTexture(int width, int height);

    // Draws into `texture` (a render texture) until set back to nullptr (the output). Clips are kept
    // per target: the stack is saved and cleared on switch, and restored on return to the output.
    bool SetRenderTarget(Texture* texture);
    Texture* renderTarget() const { return target_; }

    // Finishes queued drawing: offscreen targets rasterise in batches (reading pixels and presenting
    // flush on their own).
    void Flush();

    // Reads back the current target's pixels (see Image). With alpha, colours are un-premultiplied
    // (blending onto a transparent clear leaves premultiplied colour in the target).
    bool ReadPixels(Image& out, bool withAlpha) const;

private:
    void ApplyClip();
    const SoftSurface& SoftTarget() const { return target_ ? target_->soft_ : output_; }
    std::unique_ptr<Texture> MakeSoftTexture(int width, int height);
    // Takes ownership of a texture of the window's renderer, alpha blended until told otherwise.
    std::unique_ptr<Texture> AdoptSdlTexture(SDL_Texture* texture, int width, int height);

    SDL_Renderer* renderer_ = nullptr;  // null: software rasterisation into output_
    SoftSurface output_;
    std::shared_ptr<SoftRasterizer> soft_;
    std::shared_ptr<const char> token_ =
        std::make_shared<const char>('g');  // shared with its textures' weak handles
    BlendMode blend_ = BlendMode::Alpha;
    Texture* target_ = nullptr;
    std::vector<IntRect> clips_;
    std::vector<IntRect> savedClips_;
    int additiveMode_ = 0;  // SDL blend mode used for Additive (a composed mode that also adds alpha)
};

}  // namespace engine
