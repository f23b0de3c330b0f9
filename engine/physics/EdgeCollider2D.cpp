/*
 * Emits one edge for each two neighbouring points, so four points give three edges; testing i + 1
 * < size() avoids the unsigned wrap-around of size() - 1 on an empty list.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.Base<Collider2D>().Field("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        sink.AddEdge(frame.Apply(points_[i] + offset()), frame.Apply(points_[i + 1] + offset()));
}

}  // namespace engine
