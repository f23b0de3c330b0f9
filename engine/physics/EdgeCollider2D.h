#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line of segments through `points` (object space, shifted by `offset`), solid from both
// sides: walls. It encloses nothing, so OverlapPoint never finds it.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

protected:
    void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
