#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Physics2D;
class Rigidbody2D;

// Base of the joints: ties the Rigidbody2D of its own object to `connectedBody` (or to a fixed point of
// the world when there is none). `anchor` is in the own body's frame, `connectedAnchor` in the
// connected body's frame (world coordinates without one); with autoConfigureConnectedAnchor it is
// taken where the anchor lies when the joint is made. A joint waits until both bodies exist, and is
// made again when one of them comes back.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 a);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 a);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool e);
    bool IsConnected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Joint2D>& t);

protected:
    Joint2D() = default;
    virtual b2Joint* CreateNative(b2World& world, b2Body* own, b2Body* other) = 0;
    void Changed();
    b2Joint* native() const { return joint_; }
    // Fills the anchors in both bodies' frames (and stores an auto-configured connected anchor).
    void Anchors(b2Body* own, b2Body* other, bool isGround, float& ax, float& ay, float& bx, float& by);
    // Fills what every Box2D joint definition shares: the two bodies, the anchors and the collision flag.
    template <typename Def>
    void Connect(Def& d, b2Body* own, b2Body* other) {
        d.bodyA = own;
        d.bodyB = other;
        float ax, ay, bx, by;
        Anchors(own, other, !connectedBody_, ax, ay, bx, by);
        d.localAnchorA.Set(ax, ay);
        d.localAnchorB.Set(bx, by);
        d.collideConnected = enableCollision_;
    }

    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;

private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;
    b2Joint* joint_ = nullptr;
};

}  // namespace engine
