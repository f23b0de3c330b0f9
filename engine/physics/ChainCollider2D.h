#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A closed loop of segments through `points` (the last joins the first): the outline of a wall or a
// rock, solid from both sides. Its inside counts for the depth ray, not for OverlapPoint.
class ChainCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    static void Reflect(TypeBuilder<ChainCollider2D>& t);

protected:
    void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const override;
    bool EnclosesPoint(Vector2 bodyPoint) const override;

private:
    std::vector<Vector2> points_;
    mutable std::vector<Vector2> loop_;  // the outline in body coordinates, as last built
};

}  // namespace engine
