#pragma once
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // points from the other collider towards the receiving one
    float separation = 0.0f;
};

// What a collision hook receives: the other collider and its object, as seen from the receiving side.
// Valid only during the call; keep a Ref to anything needed later.
class Collision2D {
public:
    Collider2D& collider() const { return *other_; }       // the other collider
    Collider2D& otherCollider() const { return *self_; }   // the receiving side's own collider
    Rigidbody2D* rigidbody() const { return otherBody_; }  // the other collider's body, if any
    Rigidbody2D* otherRigidbody() const { return selfBody_; }
    SceneObject& gameObject() const;  // the other collider's object
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;
    // Velocity of the other body relative to the receiving one (at the start of the step that began
    // the contact, for an enter event). Zero for static pairs.
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return contactCount_; }
    const ContactPoint2D& GetContact(int i) const { return contacts_[i < 0 ? 0 : (i > 1 ? 1 : i)]; }
    // The first contact point (the other object's position when the event carries no contact, as an
    // exit does).
    Vector2 point() const;

private:
    friend class Physics2D;
    Collider2D* self_ = nullptr;
    Collider2D* other_ = nullptr;
    Rigidbody2D* selfBody_ = nullptr;
    Rigidbody2D* otherBody_ = nullptr;
    Vector2 relativeVelocity_;
    ContactPoint2D contacts_[2];
    int contactCount_ = 0;
};

}  // namespace engine
