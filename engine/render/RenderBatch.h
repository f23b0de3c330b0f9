#pragma once
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

// Collects the triangles of consecutive renderers that share a blend mode and a texture, and sends each
// run to Graphics in one call. The buffers keep their capacity from frame to frame.
class RenderBatch {
public:
    void Begin(Graphics& g) {
        graphics_ = &g;
        vertices.clear();
        indices.clear();
        triangles_ = 0;
        calls_ = 0;
    }
    // Flushes what is pending when the state changes; returns the index of the next vertex.
    int SetState(BlendMode mode, const Texture* texture) {
        if (mode != mode_ || texture != texture_) {
            Flush();
            mode_ = mode;
            texture_ = texture;
        }
        return static_cast<int>(vertices.size());
    }
    void Flush() {
        if (!graphics_ || indices.empty()) {
            vertices.clear();
            indices.clear();
            return;
        }
        graphics_->SetBlendMode(mode_);
        graphics_->DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                 static_cast<int>(indices.size()), texture_);
        triangles_ += static_cast<int>(indices.size()) / 3;
        ++calls_;
        vertices.clear();
        indices.clear();
    }
    void End() {
        Flush();
        if (graphics_) graphics_->SetBlendMode(BlendMode::Alpha);
        texture_ = nullptr;
        mode_ = BlendMode::Alpha;
    }
    int triangles() const { return triangles_; }
    int drawCalls() const { return calls_; }
    Graphics* graphics() const { return graphics_; }

    std::vector<Vertex> vertices;
    std::vector<int> indices;

private:
    Graphics* graphics_ = nullptr;
    BlendMode mode_ = BlendMode::Alpha;
    const Texture* texture_ = nullptr;
    int triangles_ = 0;
    int calls_ = 0;
};

}  // namespace engine
