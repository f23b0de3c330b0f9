#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` about `offset`, scaled and turned with the object.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    static void Reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
