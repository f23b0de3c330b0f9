#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon (no self-crossing) given by its outline in the object's space, shifted by
// `offset`. Convex outlines of up to 8 points are one shape; others are cut into triangles.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

    // Triangles (three points each) of a simple polygon by ear clipping; false when it has none.
    static bool Triangulate(const std::vector<Vector2>& outline, std::vector<Vector2>& triangles);

protected:
    void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
