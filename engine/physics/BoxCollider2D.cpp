/*
 * Gives the physics shape builder a box as four corners, counter-clockwise before the frame is
 * applied; a changed size calls ShapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Base<Collider2D>().Field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::SetSize(Vector2 s) {
    // NaN or infinite sizes are ignored, and an equal size causes no rebuild.
    if (!s.IsFinite() || s == size_) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    Vector2 h = size_ * 0.5f, o = offset();
    Vector2 corners[4] = {frame.Apply(o + Vector2(-h.x, -h.y)), frame.Apply(o + Vector2(h.x, -h.y)),
                          frame.Apply(o + Vector2(h.x, h.y)), frame.Apply(o + Vector2(-h.x, h.y))};
    sink.AddConvex(corners, 4);
}

}  // namespace engine
