/*
 * Builds a closed outline from points and keeps the transformed copy in loop_, which EnclosesPoint
 * tests, so its answer reflects the last build.
 */
#include "engine/physics/ChainCollider2D.h"

#include "engine/core/Log.h"

namespace engine {

void ChainCollider2D::Reflect(TypeBuilder<ChainCollider2D>& t) {
    t.Base<Collider2D>().Field("points", &ChainCollider2D::points_);
}

void ChainCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void ChainCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    // Cleared before the count check, so too few points leave no stale outline and EnclosesPoint
    // returns false.
    loop_.clear();
    if (points_.size() < 3) {
        if (!points_.empty())
            Log::Error("ChainCollider2D on '" + name() + "': a loop needs at least 3 points");
        return;
    }
    for (Vector2 p : points_) loop_.push_back(frame.Apply(p + offset()));
    for (size_t i = 0; i < loop_.size(); ++i) sink.AddEdge(loop_[i], loop_[(i + 1) % loop_.size()]);
}

bool ChainCollider2D::EnclosesPoint(Vector2 p) const {
    // Even-odd rule.
    bool inside = false;
    for (size_t i = 0, j = loop_.size() - 1; i < loop_.size(); j = i++) {
        Vector2 a = loop_[i], b = loop_[j];
        // The first test passes only when the edge's ends differ in y, so the division is never by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace engine
