#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle about `offset`; its radius scales with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    static void Reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
