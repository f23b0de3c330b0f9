/*
 * Answers questions about a collision or a ray hit by forwarding to the collider it refers to. The
 * collision accessors use the other collider unchecked, because physics fills in both sides before
 * a hook sees the event, whereas a ray that hit nothing has no collider and yields null.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

SceneObject& Collision2D::gameObject() const {
    return other_->gameObject();
}
Transform& Collision2D::transform() const {
    return other_->transform();
}
const std::string& Collision2D::tag() const {
    return other_->gameObject().tag;
}
bool Collision2D::CompareTag(std::string_view t) const {
    return other_->gameObject().tag == t;
}
int Collision2D::layer() const {
    return other_->gameObject().layer;
}

Vector2 Collision2D::point() const {
    return contactCount_ > 0 ? contacts_[0].point : other_->transform().Position().xy();
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
