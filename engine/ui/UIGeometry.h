#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

// A widget's triangles in its own local space (UI units), built when the widget changes and re-used
// every frame; the system only maps them to pixels and multiplies in the inherited tint.
struct UIGeometry {
    struct V {
        Vector2 pos;
        Vector2 uv;
        Color color;
    };
    std::vector<V> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    int AddVertex(Vector2 p, Vector2 uv, Color c) {
        vertices.push_back({p, uv, c});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int i0, int i1, int i2) {
        indices.push_back(i0);
        indices.push_back(i1);
        indices.push_back(i2);
    }
    // An axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates u0..u1, v0..v1 (v0 at y1,
    // the top, since textures run top to bottom and the UI's y runs up).
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
        int i = AddVertex({x0, y1}, {u0, v0}, c);
        AddVertex({x1, y1}, {u1, v0}, c);
        AddVertex({x1, y0}, {u1, v1}, c);
        AddVertex({x0, y0}, {u0, v1}, c);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i, i + 2, i + 3);
    }
};

}  // namespace engine
