#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/SoftSurface.h"

namespace engine {

// Triangle rasteriser for offscreen targets. Pixel centres at +0.5, spans from exact edge intersections
// evaluated the same way for both triangles of a shared edge, so meshes have no cracks or double-blended
// seams. Blending matches the SDL renderer's equations: alpha over with premultiplied accumulation in the
// target, additive, multiply; additive also adds its alpha so glows survive on a transparent clear.
//
// Draws are queued and run at Flush in bands of rows, in parallel: a frame's pixels stay in cache and the
// result is the same for any number of threads (every band draws its triangles in submission order).
class SoftRasterizer {
public:
    // threads < 0: RenderSettings::rasterizerThreads(), or when that is 0 the machine's cores less one, at
    // most 8.
    explicit SoftRasterizer(int threads = -1);
    ~SoftRasterizer();
    SoftRasterizer(const SoftRasterizer&) = delete;
    SoftRasterizer& operator=(const SoftRasterizer&) = delete;

    // Copies what it needs; the texture's pixels must stay unchanged until the next Flush.
    void Submit(const SoftSurface& target, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, const SoftSurface* texture, BlendMode mode, const IntRect& clip);
    void Flush();
    // Fills the whole target (queued like a draw: it drops the draws queued before it).
    void Clear(const SoftSurface& target, uint32_t argb);
    // The same with the pixels of `image`, of the target's size (which must stay unchanged until Flush).
    void ClearTo(const SoftSurface& target, const SoftSurface& image);
    int threads() const;

private:
    class Pool;
    using Fn = void (*)(const SoftSurface&, const Vertex&, const Vertex&, const Vertex&, const SoftSurface*,
                        const IntRect&);
    struct Command {
        SoftSurface texture;
        IntRect clip;
        Fn flatFn = nullptr;
        Fn smoothFn = nullptr;
    };
    struct Tri {
        uint32_t v[3];
        uint32_t cmd;
        int16_t yMin, yMax;
        bool flat;
    };
    SoftSurface target_;
    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<Tri> tris_;
    std::vector<std::vector<uint32_t>> bandLists_;
    std::unique_ptr<Pool> pool_;
    bool clearPending_ = false;
    uint32_t clearColor_ = 0;
    SoftSurface clearImage_;  // when it has pixels, the clear copies it instead of filling
};

}  // namespace engine
