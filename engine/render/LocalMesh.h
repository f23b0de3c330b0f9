#pragma once
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

// A renderer's triangles in its own local space (the XY plane), built once and re-used every frame until
// its shape changes.
struct LocalMesh {
    struct V {
        Vector2 p;
        Color c;
        Vector2 n;  // non-zero: an edge-smoothing vertex, pushed out along n by a pixel on screen
        Vector2 uv;
    };
    std::vector<V> vertices;
    std::vector<int> indices;
    // The outline loop as (edge vertex, its outward normal) pairs, for the outline effect.
    std::vector<std::pair<int, Vector2>> rim;
    bool rimClosed = true;
    float boundsRadius = 0.0f;  // local units, from the origin
    // Indices from here on are the one-pixel edge-smoothing triangles, which a renderer may leave out.
    size_t smoothingFirst = static_cast<size_t>(-1);

    void BeginSmoothing() { smoothingFirst = indices.size(); }

    void Clear() {
        vertices.clear();
        indices.clear();
        rim.clear();
        rimClosed = true;
        boundsRadius = 0.0f;
        smoothingFirst = static_cast<size_t>(-1);
    }
    int Add(Vector2 p, Color c, Vector2 n = {}, Vector2 uv = {}) {
        vertices.push_back({p, c, n, uv});
        float r = p.Magnitude();
        if (r > boundsRadius) boundsRadius = r;
        return static_cast<int>(vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void Quad(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

}  // namespace engine
