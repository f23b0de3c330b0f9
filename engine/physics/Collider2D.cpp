#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

float Collider2D::ShapeFrame::MaxScale() const {
    return std::max(ex.Magnitude(), ey.Magnitude());
}

Collider2D::~Collider2D() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_)
        .Field("depthRange", &Collider2D::depthRange_);
}

void Collider2D::OnEnable() {
    world().System<Physics2D>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_) physics_->RecreateCollider(*this);
}

void Collider2D::SetOffset(Vector2 o) {
    if (!o.IsFinite() || o == offset_) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    if (!std::isfinite(f) || f < 0.0f) return;
    friction_ = f;
    if (physics_) physics_->UpdateMaterial(*this);
}

void Collider2D::SetBounciness(float b) {
    if (!std::isfinite(b) || b < 0.0f) return;
    bounciness_ = b;
    if (physics_) physics_->UpdateMaterial(*this);
}

void Collider2D::ShapeChanged() {
    if (physics_) physics_->RebuildCollider(*this);
}

Bounds Collider2D::bounds() const {
    Vector3 pos = transform().Position();
    if (fixtures_.empty()) return Bounds(pos, Vector3::zero());
    b2AABB box = fixtures_.front()->GetAABB(0);
    bool first = true;
    const b2Body* body = fixtures_.front()->GetBody();
    for (b2Fixture* f : fixtures_) {
        // Fixture boxes are only kept while the body is enabled; compute them from the shapes.
        for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) {
            b2AABB b;
            f->GetShape()->ComputeAABB(&b, body->GetTransform(), k);
            if (first)
                box = b;
            else
                box.Combine(b);
            first = false;
        }
    }
    Vector3 mn{box.lowerBound.x, box.lowerBound.y, pos.z};
    Vector3 mx{box.upperBound.x, box.upperBound.y, pos.z};
    return Bounds::MinMax(mn, mx);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!p.IsFinite()) return false;
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return physics_ && physics_->IsTouching(*this, other);
}

ENGINE_REGISTER_COMPONENT(Collider2D)

}  // namespace engine
