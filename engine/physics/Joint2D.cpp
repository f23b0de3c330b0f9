/*
 * Keeps a joint's settings and its registration with the physics system, leaving the making of the
 * Box2D joint to CreateNative in the derived classes. Setters here store a value and call Changed,
 * which has a registered joint destroyed and made again. During creation, Anchors supplies the
 * attachment points in the frames of both bodies.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Joint2D::~Joint2D() {
    if (physics_) physics_->RemoveJoint(*this);
}

void Joint2D::Reflect(TypeBuilder<Joint2D>& t) {
    t.Field("connectedBody", &Joint2D::connectedBody_)
        .Field("anchor", &Joint2D::anchor_)
        .Field("connectedAnchor", &Joint2D::connectedAnchor_)
        .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
        .Field("enableCollision", &Joint2D::enableCollision_);
}

void Joint2D::OnEnable() {
    world().System<Physics2D>().AddJoint(*this);
}

void Joint2D::OnDisable() {
    if (physics_) physics_->RemoveJoint(*this);
}

void Joint2D::Changed() {
    if (physics_) physics_->JointChanged(*this);
}

Rigidbody2D* Joint2D::connectedBody() const {
    return connectedBody_.Get();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Changed();
}

void Joint2D::SetAnchor(Vector2 a) {
    if (!a.IsFinite()) return;
    anchor_ = a;
    Changed();
}

void Joint2D::SetConnectedAnchor(Vector2 a) {
    if (!a.IsFinite()) return;
    connectedAnchor_ = a;
    // Must be cleared before Changed, or the new joint would compute the connected anchor itself
    // and overwrite a.
    autoConfigureConnectedAnchor_ = false;
    Changed();
}

void Joint2D::SetEnableCollision(bool e) {
    enableCollision_ = e;
    Changed();
}

void Joint2D::Anchors(b2Body* own, b2Body* other, bool isGround, float& ax, float& ay, float& bx, float& by) {
    b2Vec2 a(anchor_.x, anchor_.y);
    b2Vec2 b;
    if (autoConfigureConnectedAnchor_) {
        b = other->GetLocalPoint(own->GetWorldPoint(a));
        // The stored value follows the public convention: world coordinates for a joint to the
        // ground, otherwise the connected body's frame.
        b2Vec2 stored = isGround ? own->GetWorldPoint(a) : b;
        connectedAnchor_ = {stored.x, stored.y};
    } else {
        // For the ground the stored anchor is a world point and has to be converted; for a real
        // body it is local already.
        b = isGround ? other->GetLocalPoint(b2Vec2(connectedAnchor_.x, connectedAnchor_.y))
                     : b2Vec2(connectedAnchor_.x, connectedAnchor_.y);
    }
    ax = a.x;
    ay = a.y;
    bx = b.x;
    by = b.y;
}

}  // namespace engine
