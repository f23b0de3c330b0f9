/*
 * Holds a collider's settings and passes changes on to the physics system it is registered with.
 * Enabling registers the collider, disabling or destroying it unregisters it, and while physics_
 * is null the setters just store values for fixtures made later. Friction and bounciness are
 * updated in place, an offset change rebuilds the fixtures, and a trigger change also ends the
 * running contacts. The world box comes from the fixtures if there are some, otherwise from the
 * shapes that BuildShapes hands to a local sink.
 */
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
    // RemoveCollider clears physics_, so a collider that was disabled before its destruction is
    // not removed twice.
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
    // A rebuild would not be enough here: a contact pair fixes its trigger flag when it is made,
    // so the old pairs have to end first.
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

namespace {
// Gathers the box around a collider's shapes without making them (a collider not yet simulated).
class BoundsSink : public Collider2D::ShapeSink {
public:
    void AddCircle(Vector2 c, float r) override {
        Add(c - Vector2(r, r));
        Add(c + Vector2(r, r));
    }
    void AddConvex(const Vector2* p, int n) override {
        for (int i = 0; i < n; ++i) Skinned(p[i]);
    }
    void AddEdge(Vector2 a, Vector2 b) override {
        Skinned(a);
        Skinned(b);
    }
    bool any = false;
    Vector2 lo, hi;

private:
    void Skinned(Vector2 p) {  // polygons and edges carry Box2D's skin, as their fixtures do
        Add(p - Vector2(b2_polygonRadius, b2_polygonRadius));
        Add(p + Vector2(b2_polygonRadius, b2_polygonRadius));
    }
    void Add(Vector2 p) {
        // Non-finite points are dropped before they can spread through min and max; if no point is
        // left, `any` stays false.
        if (!p.IsFinite()) return;
        // The first point seeds both corners, since starting from a zero box would pull the world
        // origin into the result.
        if (!any) lo = hi = p;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        any = true;
    }
};
}  // namespace

Bounds Collider2D::bounds() const {
    Vector3 pos = transform().Position();
    if (fixtures_.empty()) {
        // Not in the simulation (yet): the shapes where the object stands now.
        const Transform& t = transform();
        Vector3 o = t.TransformPoint(Vector3::zero());
        // Subtracting the transformed origin leaves the object's axes with their rotation and
        // scale but without its position.
        ShapeFrame f{o.xy(), (t.TransformPoint(Vector3::right()) - o).xy(),
                     (t.TransformPoint(Vector3::up()) - o).xy()};
        BoundsSink sink;
        BuildShapes(f, sink);
        // Without a usable shape the answer is a box of zero size at the object's position.
        if (!sink.any) return Bounds(pos, Vector3::zero());
        return Bounds::MinMax({sink.lo.x, sink.lo.y, pos.z}, {sink.hi.x, sink.hi.y, pos.z});
    }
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
    // A collider without fixtures, such as a disabled one, skips the loop and reports no overlap.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return physics_ && physics_->IsTouching(*this, other);
}

}  // namespace engine
