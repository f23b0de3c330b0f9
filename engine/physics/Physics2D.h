#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace engine {

class Collider2D;
class Component;
class Joint2D;
class Rigidbody2D;
class SceneObject;
class World;

// The 2D physics of a world (created on first use by World::System<Physics2D>()), over Box2D.
//
// Each fixed step: transforms written since the last step move their bodies; the world steps; bodies
// write their position and angle back (z kept); then the contact and trigger events of the step are
// delivered, after the step, to the components of the collider's object and of its body's object, so a
// handler may change bodies freely. Enter events come in the order the contacts began, then stay events
// in the order the pairs first touched. Disabling, deactivating or destroying a collider (or removing
// the body it rides) delivers at once the exit events it owes. Events go to every component of an
// active object, enabled or not.
//
// Queries (static: they act on the current world) see the bodies as of the last step or SyncTransforms,
// take a layer mask and return results by distance, then by creation order of the collider. They hit
// triggers unless queriesHitTriggers is cleared. A ray, line or circle cast that starts inside (or
// touching) a collider does not hit that collider: it reports only colliders it enters. A zero-length
// ray hits nothing; an infinite distance is cut at kMaxCastDistance.
class Physics2D : public WorldSystem {
public:
    static constexpr float kMaxCastDistance = 100000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Physics2D();
    ~Physics2D() override;

    // The current world's physics (created on first use).
    static Physics2D& Get();

    void FixedStep(float dt) override;
    // Moves bodies to transforms written since the last step; done at the start of every step.
    void SyncTransforms();

    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;

    // The collision matrix starts as content/physics/layers.json says and may be changed per world.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    uint32_t GetLayerCollisionMask(int layer) const { return layers_.CollisionMask(layer); }

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kDefaultRaycastLayers);
    // Clears `results` and fills it, nearest shape first; returns the count.
    static int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                int layerMask = kDefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = kDefaultRaycastLayers);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);
    // One hit per collider (its nearest), nearest first; clears `results`, returns the count.
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance,
                          std::vector<RaycastHit2D>& results, int layerMask = kDefaultRaycastLayers);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // The one ray along the depth axis: from `origin` towards +z (zDirection > 0) or -z, up to
    // `distance`. A collider is hit when the ray's XY point lies inside its shape (circles, boxes,
    // polygons, closed chains) and its z range (Collider2D::depthRange about the object's z) lies
    // ahead; the ray starting inside that range does not hit it, as for the other casts.
    static RaycastHitDepth RaycastDepth(Vector3 origin, float zDirection = 1.0f, float distance = kInfinity,
                                        int layerMask = kDefaultRaycastLayers);

    // Internal: called by the components.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);   // shape changed: contacts carry on where they still touch
    void RecreateCollider(Collider2D& c);  // kind changed (trigger): contacts end with their exits
    void UpdateMaterial(Collider2D& c);
    void BodyTypeChanged(Rigidbody2D& rb);
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    void JointChanged(Joint2D& j);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    b2World& Native() { return *b2_; }
    b2Body* GroundBody() const { return ground_; }
    uint64_t stepCount() const { return stepCount_; }

private:
    class Listener;
    class Filter;
    class Goodbye;
    class Sink;
    friend class Listener;
    friend class Filter;
    friend class Goodbye;

    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        uint64_t key = 0;
        Collider2D* a = nullptr;  // lower physics id
        Collider2D* b = nullptr;
        int touching = 0;
        bool entered = false;
        bool trigger = false;
        bool dirty = false;
        uint8_t sides = 0;  // which sides (1: a, 2: b) have been given the enter event
        uint64_t enteredStep = 0;
        Vector2 enterRelVelocity;  // b's velocity relative to a's when the contact began
    };
    struct Event {
        EventKind kind;
        bool trigger;
        uint8_t sides;  // for an exit: the sides that were given the enter
        uint64_t key;
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;  // as attached when the event was queued
        Vector2 relVelocity;            // b relative to a
    };

    static Physics2D* Current();
    void AttachCollider(Collider2D& c);
    void DetachCollider(Collider2D& c);  // destroys fixtures; the pairs stay for the next evaluation
    void CreateFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    bool PoseOf(const Collider2D& c, b2Body* body, Collider2D::ShapeFrame& frame) const;
    void EndPairsOf(Collider2D& c);
    void WriteBack();
    void EvaluatePairs();
    void Deliver();
    void DeliverEvent(const Event& e);
    void DeliverSide(Collider2D& self, Rigidbody2D* selfBody, Collider2D& other, EventKind kind, bool trigger,
                     const Collision2D* col);
    void FillCollision(bool withContacts, Collider2D& self, Rigidbody2D* selfBody, Collider2D& other,
                       Rigidbody2D* otherBody, Vector2 relVelocity, Collision2D& out) const;
    Event MakeEvent(EventKind kind, const Pair& p, Vector2 relVelocity) const;
    void ErasePairAt(size_t index);
    void CompactPairs();
    bool GoingAway(const Collider2D& c) const;
    void CreateJointNow(Joint2D& j);
    Pair* FindPair(uint64_t key);
    const Pair* FindPair(uint64_t key) const;
    void MarkDirty(Pair& p);
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    bool Accepts(const Collider2D& c, int layerMask) const;
    static bool CheckFinite(Vector2 v, const char* what);

    World* owner_ = nullptr;
    std::unique_ptr<b2World> b2_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Goodbye> goodbye_;
    b2Body* ground_ = nullptr;
    PhysicsLayers layers_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, uint32_t> pairIndex_;
    std::vector<uint64_t> dirty_;
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_;
    std::vector<Component*> scratchComponents_;
    std::vector<Collider2D*> scratchColliders_;
    size_t pairTombstones_ = 0;
    int holdDelivery_ = 0;
    bool delivering_ = false;
    bool stepping_ = false;
    bool refreshContacts_ = false;
    uint32_t nextColliderId_ = 1;
    uint64_t stepCount_ = 0;
    float lastDt_ = 0.02f;
};

}  // namespace engine
