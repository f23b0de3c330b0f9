/*
 * Feeds a single circle to whatever sink asks for the shapes, centred on the transformed offset; a
 * new radius is stored before the fixtures are rebuilt from it.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float r) {
    if (!std::isfinite(r) || r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    sink.AddCircle(frame.Apply(offset()), radius_ * frame.MaxScale());
}

}  // namespace engine
