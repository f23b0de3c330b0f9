#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;
class Rigidbody2D;

// Base of the 2D colliders. A collider attaches to the nearest Rigidbody2D on its object or an ancestor
// (a collider on a child object follows the child as it moves relative to the body); without one it
// gets a static body of its own that follows its object's transform. Shapes follow the object's scale.
// Fields set from content: isTrigger, offset, friction, bounciness, depthRange.
class Collider2D : public Component {
public:
    // Where a shape lies relative to the body that carries it: p -> origin + ex * p.x + ey * p.y.
    struct ShapeFrame {
        Vector2 origin;
        Vector2 ex{1, 0};
        Vector2 ey{0, 1};
        Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
        float MaxScale() const;
        bool operator==(const ShapeFrame&) const = default;
    };
    // Receives the shapes a collider is made of, in body coordinates; degenerate shapes are refused.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        virtual void AddCircle(Vector2 center, float radius) = 0;
        virtual void AddConvex(const Vector2* points, int count) = 0;  // at most 8 points
        virtual void AddEdge(Vector2 a, Vector2 b) = 0;
    };

    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // Changing it at run time ends the contacts the collider has (their exit events are delivered) and
    // begins its new kind of contact from the next step.
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    // z range of the shape relative to the object's z, for the depth ray (Physics2D::RaycastDepth).
    Vector2 depthRange() const { return depthRange_; }
    void SetDepthRange(Vector2 range) { depthRange_ = range; }

    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // The world box around the collider's shapes as last placed by physics (z: the object's z); for a
    // collider not in the simulation (not enabled yet), around its shapes where its object stands.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // Whether a contact or trigger overlap with `other` has begun (and not yet ended).
    bool IsTouching(const Collider2D& other) const;
    // Whether the collider has shapes in the simulation (enabled on an active object, valid shape).
    bool IsSimulated() const { return !fixtures_.empty(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider2D>& t);

protected:
    Collider2D() = default;
    virtual void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const = 0;
    // For the depth ray: whether a point in body coordinates lies inside an outline that the fixtures
    // alone do not fill (a closed chain). Circles and polygons answer through their fixtures.
    virtual bool EnclosesPoint(Vector2 bodyPoint) const { return false; }
    // Derived setters call this after changing the shape.
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    Vector2 depthRange_;

    // Simulation state, owned by Physics2D.
    Physics2D* physics_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when no Rigidbody2D carries the collider
    std::vector<b2Fixture*> fixtures_;
    ShapeFrame frame_;
    uint64_t stamp_ = 0;
    uint32_t id_ = 0;         // physics id, never reused: keys the contact pairs
    int index_ = -1;          // in Physics2D's collider list
    int layer_ = 0;           // the object's layer when the fixtures were last filtered
    uint64_t queryMark_ = 0;  // scratch of the queries: which query last saw this collider
    int queryIndex_ = -1;
};

}  // namespace engine
