/*
 * Wraps a Box2D body as a component. OnEnable hands the object to Physics2D, and OnDisable or the
 * destructor takes it back. Most settings are kept in fields and also pushed to the body while
 * there is one, whereas velocity, position and rotation are read from the body when it exists.
 * Angles are degrees on the outside and radians in Box2D, and the setters refuse non-finite
 * numbers before they can reach the simulation.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("drag", &Rigidbody2D::drag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation_)
        .Field("continuous", &Rigidbody2D::continuous_)
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_);
}

void Rigidbody2D::OnEnable() {
    // The fields can be filled through Reflect without passing SetMass, so the mass is checked
    // here; the negated comparison also catches NaN.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        Log::Error("Rigidbody2D on '" + name() + "': mass must be above 0; using 1");
        mass_ = 1.0f;
    }
    world().System<Physics2D>().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

bool Rigidbody2D::Finite(Vector2 v, const char* what) const {
    if (v.IsFinite()) return true;
    Log::Error(std::string("Rigidbody2D.") + what + " on '" + name() + "': refused a non-finite value");
    return false;
}

bool Rigidbody2D::Finite(float v, const char* what) const {
    if (std::isfinite(v)) return true;
    Log::Error(std::string("Rigidbody2D.") + what + " on '" + name() + "': refused a non-finite value");
    return false;
}

// Must run again after anything that makes Box2D recompute mass from the shapes, since that
// discards mass_ and the custom centre. Bodies that are not dynamic are left alone.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from the shapes; the body's mass is set outright, the shapes keep the
    // distribution (centre and inertia scale with it).
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float m0 = md.mass > 0.0f ? md.mass : 1.0f;
    float ratio = mass_ / m0;
    float centreSq = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body's origin, so the centre's share is removed before scaling
    // and added back after. With mass 2, centre (1,0) and inertia 3, the part about the centre is
    // 1; for mass_ 6 it becomes 3, and the new inertia is 3 + 6 = 9.
    float ic = (md.I - m0 * centreSq) * ratio;  // about the centre of mass
    if (customCenter_) {
        md.center = {centerOfMass_.x, centerOfMass_.y};
        centreSq = b2Dot(md.center, md.center);
    }
    md.mass = mass_;
    // With fixed rotation or no shapes the part about the centre is 0 or rounding noise. Box2D
    // asserts that it is positive whenever the inertia passed is above 0, so such values are
    // passed as exactly 0.
    md.I = ic > 1e-9f * mass_ ? ic + mass_ * centreSq : 0.0f;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    physics_->BodyTypeChanged(*this);
}

void Rigidbody2D::SetSimulated(bool s) {
    if (s == simulated_) return;
    simulated_ = s;
    if (body_) body_->SetEnabled(s);  // disabling ends the body's contacts; queries stop seeing it
}

void Rigidbody2D::SetMass(float m) {
    if (!Finite(m, "mass")) return;
    if (m <= 0.0f) {
        Log::Error("Rigidbody2D.mass on '" + name() + "': refused a mass of 0 or below");
        return;
    }
    mass_ = m;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float d) {
    if (!Finite(d, "drag")) return;
    drag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    if (!Finite(d, "angularDrag")) return;
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetGravityScale(float s) {
    if (!Finite(s, "gravityScale")) return;
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body is not simulated, so without this it would hang still under the new
        // gravity scale.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFixedRotation(bool f) {
    fixedRotation_ = f;
    if (body_) {
        body_->SetFixedRotation(f);
        // Box2D's SetFixedRotation resets the mass data from the shapes, so the chosen mass has to
        // be put back afterwards.
        ApplyMass();
    }
}

void Rigidbody2D::SetContinuous(bool c) {
    continuous_ = c;
    if (body_) body_->SetBullet(c);
}

Vector2 Rigidbody2D::velocity() const {
    return body_ ? V2(body_->GetLinearVelocity()) : velocity_;
}

// Without a body the value waits in the field; with one it goes straight to the body and the field
// is left as it was.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v, "velocity")) return;
    if (!body_) {
        velocity_ = v;
        return;
    }
    body_->SetLinearVelocity(B2(v));
    if (v != Vector2::zero()) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (!Finite(w, "angularVelocity")) return;
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    body_->SetAngularVelocity(w * Mathf::Deg2Rad);
    if (w != 0.0f) body_->SetAwake(true);
}

Vector2 Rigidbody2D::position() const {
    return body_ ? V2(body_->GetPosition()) : transform().Position().xy();
}

// Teleports the transform and the body together, keeping z. The stamps are read after the
// transform is written, for this object and its colliders, so the records agree with the pose just
// set.
void Rigidbody2D::SetPosition(Vector2 p) {
    if (!Finite(p, "position")) return;
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.Position().z});
    if (!body_) return;
    body_->SetTransform(B2(p), body_->GetAngle());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    lastPosition_ = p;
    stamp_ = t.WorldStamp();
    for (Collider2D* c : colliders_) c->stamp_ = c->transform().WorldStamp();
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    // The angle is that of the turned x axis seen in the XY plane, so it lies within -180 to 180;
    // a body's own angle can go beyond a full turn.
    Vector3 r = transform().Rotation() * Vector3::right();
    return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!Finite(degrees, "rotation")) return;
    Transform& t = transform();
    Vector3 r = t.Rotation() * Vector3::right();
    float cur = std::atan2(r.y, r.x);
    float target = degrees * Mathf::Deg2Rad;
    // Turns by the difference about the world z axis, so any tilt about other axes survives: from
    // 30 to 90 degrees it applies 60.
    t.SetRotation(Quaternion::AngleAxis((target - cur) * Mathf::Rad2Deg, Vector3::forward()) * t.Rotation());
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), target);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    lastAngle_ = target;
    stamp_ = t.WorldStamp();
    for (Collider2D* c : colliders_) c->stamp_ = c->transform().WorldStamp();
}

// Only records the target and moves nothing yet; a later call replaces an earlier one.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (!Finite(p, "MovePosition")) return;
    hasMoveTarget_ = true;
    moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Finite(degrees, "MoveRotation")) return;
    hasMoveRotation_ = true;
    moveRotation_ = degrees * Mathf::Deg2Rad;
}

// Without a body the push is dropped, not stored. An impulse changes velocity at once (4 on mass 2
// adds 2), while a force acts over the next step (4 on mass 2 for 0.02 s adds 0.04). Both wake the
// body.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (!Finite(f, "AddForce") || !body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(B2(f), true);
    else
        body_->ApplyForceToCenter(B2(f), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 f, ForceMode2D mode) {
    if (!Finite(f, "AddRelativeForce") || !body_) return;
    // Turns the vector from the body's axes to the world's: at 90 degrees (1,0) becomes (0,1).
    AddForce(V2(body_->GetWorldVector(B2(f))), mode);
}

// The point is in world space; a push whose line misses the centre of mass also spins the body.
void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
    if (!Finite(f, "AddForceAtPosition") || !Finite(p, "AddForceAtPosition") || !body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(B2(f), B2(p), true);
    else
        body_->ApplyForce(B2(f), B2(p), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Finite(torque, "AddTorque") || !body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    if (!Finite(local, "centerOfMass")) return;
    centerOfMass_ = local;
    // The flag makes each later ApplyMass restore this centre after Box2D's reset.
    customCenter_ = true;
    ApplyMass();
}

Vector2 Rigidbody2D::centerOfMass() const {
    return body_ ? V2(body_->GetLocalCenter()) : Vector2{};
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? V2(body_->GetWorldCenter()) : position();
}

// Measured about the body's origin, not its centre of mass, as Box2D reports it.
float Rigidbody2D::inertia() const {
    return body_ ? body_->GetInertia() : 0.0f;
}

// Adds the spin's share to the linear velocity: at 2 radians per second, a point 3 units right of
// the centre of mass gains (0,6).
Vector2 Rigidbody2D::GetPointVelocity(Vector2 p) const {
    if (!body_ || !p.IsFinite()) return {};
    return V2(body_->GetLinearVelocityFromWorldPoint(B2(p)));
}

}  // namespace engine
