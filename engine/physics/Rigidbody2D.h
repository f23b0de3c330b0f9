#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D body simulated by Physics2D. Its object's transform moves the body when written (a teleport);
// after each step the body writes its position (x, y; z is kept) and angle back to the transform.
// Angles are in degrees and angular velocities in degrees per second; forces in newtons, torques in
// newton-metres. Non-finite inputs are refused with a logged error. Until the component is enabled the
// setters only store their values, which the body takes when it is created.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // A body that is not simulated has no contacts and is invisible to queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    // Continuous collision against other dynamic bodies (fast movers).
    bool continuous() const { return continuous_; }
    void SetContinuous(bool c);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    Vector2 position() const;
    // Teleports the body and its object (z kept).
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves a body (kinematic above all) to the place during the next step, pushing what is in the way.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();
    // Centre of mass in the body's own frame, and in the world. Set, it replaces the one the shapes give
    // (for dynamic bodies), the turning resistance about it kept.
    void SetCenterOfMass(Vector2 local);
    Vector2 centerOfMass() const;
    Vector2 worldCenterOfMass() const;
    float inertia() const;
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    bool IsSimulated() const { return body_ != nullptr && simulated_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

private:
    friend class Physics2D;
    friend class Collider2D;
    bool Finite(Vector2 v, const char* what) const;
    bool Finite(float v, const char* what) const;
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    bool continuous_ = false;
    Vector2 centerOfMass_;
    bool customCenter_ = false;
    Vector2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0.0f;  // degrees per second, likewise

    // Simulation state, owned by Physics2D.
    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t stamp_ = 0;
    int index_ = -1;
    bool hasMoveTarget_ = false;
    bool hasMoveRotation_ = false;
    Vector2 moveTarget_;
    float moveRotation_ = 0.0f;
    Vector2 savedVelocity_;
    float savedAngularVelocity_ = 0.0f;
    Vector2 lastPosition_;
    float lastAngle_ = 0.0f;  // radians
};

}  // namespace engine
