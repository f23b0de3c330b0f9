#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ShapeType { Circle = 0, Ellipse = 1, Polygon = 2, Blob = 3, Glow = 4, Rectangle = 5 };

// Procedural shapes in the object's XY plane, tessellated once into a cached local mesh (rebuilt when a
// field changes, when the on-screen size calls for a finer or coarser outline, and each frame for a
// wobbling blob).
//
// - Circle (radius), Ellipse (size = width, height), Rectangle (size, cornerRadius), Polygon (points,
//   either winding, concave allowed): filled with fillColor; coreColor, when not clear, is the colour at
//   the centre blending out to fillColor at the edge (circle, ellipse, blob).
// - Blob: a circle whose radius wobbles by `wobble` x radius in `wobbleLobes` lobes, turning at
//   wobbleSpeed radians per second of game time (wobbleSeed offsets the phase).
// - Glow: a radial gradient from fillColor at the centre to nothing at the radius, as (1 - r)^falloff;
//   usually additive and unlit.
// - softness (0..1): the outer fraction of the radius fades out; hard edges get a one-pixel smoothing.
// - rimColor over the outer rimWidth (local units) of the shape: the lighter rim of rocks.
class ShapeRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<ShapeRenderer>& t);
    void Draw(RenderContext& ctx) override;

    ShapeType shape = ShapeType::Circle;
    float radius = 0.5f;
    Vector2 size{1.0f, 1.0f};
    float cornerRadius = 0.0f;
    std::vector<Vector2> points;
    Color fillColor = Color::white();
    Color coreColor = Color::clear();
    float softness = 0.0f;
    Color rimColor = Color::clear();
    float rimWidth = 0.0f;
    float wobble = 0.0f;
    int wobbleLobes = 5;
    float wobbleSpeed = 1.0f;
    float wobbleSeed = 0.0f;
    float falloff = 2.0f;
    int segments = 0;  // outline segments; 0 picks them from the size on screen
    // Lit polygons and rectangles are split into triangles no longer than this (local units), so that
    // the per-vertex light shows inside large walls; 0 keeps the outline's own triangles.
    float lightingDetail = 0.5f;

    const LocalMesh& mesh() const { return mesh_; }
    // Rebuilds the mesh now with `segments` (or the given count) at game time `time`.
    void BuildMesh(int segmentCount, float time);

private:
    struct Params {
        ShapeType shape;
        float radius;
        Vector2 size;
        float cornerRadius;
        Color fillColor, coreColor, rimColor;
        float softness, rimWidth, wobble, wobbleSpeed, wobbleSeed, falloff;
        int wobbleLobes;
        int segments;
        float lightingDetail;
        bool lit;
        bool operator==(const Params&) const = default;
    };
    Params Current(int segmentCount) const;
    // The outline segment count BuildMesh uses for a requested count (0: `segments`, else 32).
    int SegmentCount(int requested) const;
    void BuildRadial(int n, float time);
    void BuildPolygon(const std::vector<Vector2>& outline);
    void Subdivide(size_t firstIndex, float maxEdge);

    LocalMesh mesh_;
    Params built_{};
    std::vector<Vector2> builtPoints_;
    bool hasMesh_ = false;
    float builtTime_ = -1.0f;
    std::vector<Vector2> scratch_;
    std::vector<int> scratchIdx_;
    std::vector<Vector2> builtNormals_;
    // Subdivision work kept between rebuilds: the triangles still to split, and the edge midpoints as an
    // open-addressed table (edge key, midpoint vertex) so that a rebuild every frame allocates nothing.
    std::vector<int> todo_;
    std::vector<std::pair<uint64_t, int>> mids_;
};

}  // namespace engine
