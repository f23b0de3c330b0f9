/*
 * Runs the 2D simulation on a Box2D world, with bodies, colliders and joints registering
 * themselves and holding their own Box2D pointers. A fixed step reads moved transforms, makes
 * waiting joints, steps the world, writes poses back, turns pair changes into events and delivers
 * them. Contact callbacks just count touching fixtures per collider pair and mark the pair dirty,
 * because the Box2D world is locked during a step and hooks may change it. Events queue up while
 * delivery is held, running or inside a step. The static queries use the current world and share
 * scratch storage.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The last world asked and its physics: queries are many per step, and the system lookup hashes a type
// name. Reset when that physics goes, so a later world at the same address is looked up anew.
World* g_cachedWorld = nullptr;
Physics2D* g_cachedPhysics = nullptr;

// Reads back the pointer that Sink::Create stores in the fixture; callers treat null as a fixture
// without a collider.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// The 2D pose of a transform: its XY position and its heading (the angle of its right axis in XY).
struct Pose {
    Vector2 p;
    float angle = 0.0f;
    bool Finite() const { return p.IsFinite() && std::isfinite(angle); }
};
Pose PoseOfTransform(const Transform& t) {
    Vector3 pos = t.Position();
    Vector3 right = t.Rotation() * Vector3::right();
    // A quarter turn puts the right axis at (0, 1), and atan2(1, 0) gives pi / 2. The result lies
    // between -pi and pi, while a body's own angle goes on counting over full turns.
    return {{pos.x, pos.y}, std::atan2(right.y, right.x)};
}

// A child that moves along with its body gets its frame recomputed from two world poses, which
// leaves rounding noise. The tolerance keeps that noise from rebuilding the fixtures.
bool Near(const Collider2D::ShapeFrame& a, const Collider2D::ShapeFrame& b) {
    auto close = [](Vector2 u, Vector2 v) {
        return std::fabs(u.x - v.x) <= 1e-6f && std::fabs(u.y - v.y) <= 1e-6f;
    };
    return close(a.origin, b.origin) && close(a.ex, b.ex) && close(a.ey, b.ey);
}

// The smaller id goes into the high half, so the order of the arguments does not matter: ids 7 and
// 3 give 3 * 2^32 + 7 either way.
uint64_t KeyOf(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// A proxy for a single point (optionally with a radius) in world coordinates.
void PointProxy(b2DistanceProxy& proxy, Vector2 p, float radius) {
    proxy.m_buffer[0] = B2(p);
    // The vertex pointer refers to the proxy's own buffer, so the proxy is filled in place; a copy
    // would still point into the original.
    proxy.m_vertices = proxy.m_buffer;
    proxy.m_count = 1;
    proxy.m_radius = radius;
}

// Distance from a point to one child of a fixture's shape (0 inside), with the closest point on it.
float DistanceToShape(const b2Fixture* f, int child, Vector2 p, b2Vec2* closest) {
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), child);
    PointProxy(in.proxyB, p, 0.0f);
    in.transformA = f->GetBody()->GetTransform();
    // The point is already in world coordinates, so its transform is the identity and the closest
    // point comes out in world coordinates too.
    in.transformB.SetIdentity();
    // Takes the shape's own radius off the distance: a point 3 away from the centre of a circle of
    // radius 1 is at distance 2.
    in.useRadii = true;
    b2SimplexCache cache;
    // Box2D reads the cache as a warm start; a count of 0 tells it that there is none, and the
    // other fields may stay unset.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (closest) *closest = out.pointA;
    return out.distance;
}

// Convex hull (counter-clockwise, collinear points dropped) of up to 8 points; returns its size.
int Hull(const Vector2* in, int n, Vector2* out) {
    Vector2 pts[b2_maxPolygonVertices];
    std::copy(in, in + n, pts);
    // The chains below rely on points sorted by x, then y, so that one pass to the right builds
    // the lower side and one back to the left the upper side.
    std::sort(pts, pts + n, [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    Vector2 h[2 * b2_maxPolygonVertices];
    int k = 0;
    // Builds the lower side. A last point that does not make a left turn towards the new one is
    // dropped; `<= 0` drops collinear points and duplicates as well.
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // Builds the upper side on top of the lower one. The bound t keeps the rightmost point, where
    // the lower side ended, from being popped.
    for (int i = n - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The walk ends on its starting point again, which is not counted: a unit square ends with k =
    // 5 and gives 4 corners. Points on one line give 2, which AddConvex refuses.
    int m = std::max(0, k - 1);
    std::copy(h, h + m, out);
    return m;
}

}  // namespace

// --- Box2D callbacks ---

class Physics2D::Listener : public b2ContactListener {
public:
    explicit Listener(Physics2D& p) : p_(p) {}
    void BeginContact(b2Contact* c) override { p_.OnBegin(c); }
    void EndContact(b2Contact* c) override { p_.OnEnd(c); }

private:
    Physics2D& p_;
};

class Physics2D::Filter : public b2ContactFilter {
public:
    explicit Filter(Physics2D& p) : p_(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return p_.ShouldCollide(a, b); }

private:
    Physics2D& p_;
};

class Physics2D::Goodbye : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        // Destroying a body makes Box2D free the joints attached to it. Clearing joint_ keeps
        // RemoveJoint from destroying such a joint a second time and lets FixedStep make it again
        // once both bodies are back.
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}  // fixtures are always destroyed by their collider first
};

// Turns a collider's shapes into fixtures, refusing degenerate ones (Box2D asserts on them).
class Physics2D::Sink : public Collider2D::ShapeSink {
public:
    Sink(Collider2D& c, b2Body* body) : c_(c), body_(body) {}
    // Reporting on destruction gives one message per build, however many shapes were refused.
    ~Sink() override {
        if (refused_)
            Log::Error((c_.Type() ? c_.Type()->name : std::string("Collider2D")) + " on '" + c_.name() +
                       "': refused " + std::to_string(refused_) + " degenerate or non-finite shape(s)");
    }
    void AddCircle(Vector2 center, float radius) override {
        if (!center.IsFinite() || !std::isfinite(radius) || radius <= 0.0f) return Refuse();
        b2CircleShape s;
        s.m_p = B2(center);
        s.m_radius = radius;
        Create(s);
    }
    void AddConvex(const Vector2* points, int count) override {
        if (count < 3 || count > b2_maxPolygonVertices) return Refuse();
        // Checked before Hull, whose sort needs comparable coordinates; NaN would break the
        // ordering that std::sort demands.
        for (int i = 0; i < count; ++i)
            if (!points[i].IsFinite()) return Refuse();
        Vector2 hull[b2_maxPolygonVertices];
        int n = Hull(points, count, hull);
        if (n < 3) return Refuse();
        float area = 0.0f;
        for (int i = 0; i < n; ++i) {
            Vector2 a = hull[i], b = hull[(i + 1) % n];
            // Sums the cross products of neighbouring corners, which is twice the area: a unit
            // square gives 2, halved to 1 in the test below. The hull runs counter-clockwise, so
            // the sum is not negative apart from rounding.
            area += a.x * b.y - a.y * b.x;
            // Box2D welds polygon vertices that lie closer together than this, which could leave
            // it with fewer than three; a hull with so short a side is refused beforehand.
            float weld = 0.5f * b2_linearSlop;
            if ((a - b).SqrMagnitude() < weld * weld) return Refuse();
        }
        if (area * 0.5f <= 1e-6f) return Refuse();
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i) v[i] = B2(hull[i]);
        b2PolygonShape s;
        s.Set(v, n);
        Create(s);
    }
    void AddEdge(Vector2 a, Vector2 b) override {
        // An edge no longer than the slop has no dependable direction, and repeated points in an
        // edge list end up here too.
        if (!a.IsFinite() || !b.IsFinite() || (a - b).SqrMagnitude() <= b2_linearSlop * b2_linearSlop)
            return Refuse();
        b2EdgeShape s;
        s.SetTwoSided(B2(a), B2(b));  // walls stop bodies from both sides
        Create(s);
    }

private:
    void Refuse() { ++refused_; }
    void Create(const b2Shape& shape) {
        b2FixtureDef d;
        d.shape = &shape;
        d.density = 1.0f;
        d.friction = c_.friction_;
        d.restitution = c_.bounciness_;
        d.isSensor = c_.isTrigger_;
        // The link that ColliderOf follows; callbacks and queries get from a fixture to its
        // collider through it.
        d.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
        // CreateFixture clones the shape, so the callers may pass one that lives on their stack.
        c_.fixtures_.push_back(body_->CreateFixture(&d));
    }
    Collider2D& c_;
    b2Body* body_;
    int refused_ = 0;
};

// --- set-up ---

Physics2D::Physics2D() : owner_(World::Current()), layers_(PhysicsLayers::Default()) {
    b2_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    listener_ = std::make_unique<Listener>(*this);
    filter_ = std::make_unique<Filter>(*this);
    goodbye_ = std::make_unique<Goodbye>();
    // Box2D keeps plain pointers to the three helpers and does not own them, so they have to live
    // as long as they are installed.
    b2_->SetContactListener(listener_.get());
    b2_->SetContactFilter(filter_.get());
    b2_->SetDestructionListener(goodbye_.get());
    b2BodyDef ground;
    // A static body at the origin without fixtures. It serves as the second body of joints that
    // have no connected body, and its local coordinates equal world coordinates.
    ground_ = b2_->CreateBody(&ground);
}

Physics2D::~Physics2D() {
    if (g_cachedPhysics == this) g_cachedWorld = nullptr, g_cachedPhysics = nullptr;
    // The world destroys its objects before its systems, so nothing should be left; unhook anyway.
    b2_->SetContactListener(nullptr);
    // Only the components' links are cleared, as the Box2D objects go with the world. With
    // physics_ null, the components' destructors and OnDisable do not call back into this object.
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->physics_ = nullptr;
        c->index_ = -1;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->physics_ = nullptr;
        rb->index_ = -1;
    }
    for (Joint2D* j : joints_) {
        j->joint_ = nullptr;
        j->physics_ = nullptr;
    }
}

Physics2D* Physics2D::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (w == g_cachedWorld) return g_cachedPhysics;
    Physics2D* p = &w->System<Physics2D>();
    g_cachedWorld = w;
    g_cachedPhysics = p;
    return p;
}

Physics2D& Physics2D::Get() {
    return World::Get().System<Physics2D>();
}

Vector2 Physics2D::gravity() const {
    return V2(b2_->GetGravity());
}

void Physics2D::SetGravity(Vector2 g) {
    if (!CheckFinite(g, "Physics2D.gravity")) return;
    b2_->SetGravity(B2(g));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= PhysicsLayers::kCount || b < 0 || b >= PhysicsLayers::kCount) {
        Log::Errorf("Physics2D.IgnoreLayerCollision: layers must be 0 to 31 (got {0} and {1})", a, b);
        return;
    }
    layers_.SetCollides(a, b, !ignore);
    // Existing contacts between those layers are filtered again at the next step.
    for (Collider2D* c : colliders_) {
        int l = c->gameObject().layer;
        if (l == a || l == b)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
    return !layers_.Collides(a, b);
}

bool Physics2D::CheckFinite(Vector2 v, const char* what) {
    if (v.IsFinite()) return true;
    Log::Error(std::string(what) + ": refused a non-finite value");
    return false;
}

bool Physics2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // This filter takes the place of Box2D's own category and group test, so the layer table
    // decides. A fixture without a collider is let through.
    if (!a || !b) return true;
    return layers_.Collides(a->gameObject().layer, b->gameObject().layer);
}

// --- bodies ---

void Physics2D::AddBody(Rigidbody2D& rb) {
    // physics_ doubles as the registered flag, so a repeated call does not create a second b2Body.
    if (rb.physics_) return;
    Pose pose = PoseOfTransform(rb.transform());
    if (!pose.Finite()) {
        Log::Error("Rigidbody2D on '" + rb.name() +
                   "': refused a non-finite transform; the body starts at the origin");
        pose = {};
    }
    b2BodyDef d;
    d.type = ToB2(rb.bodyType_);
    d.position = B2(pose.p);
    d.angle = pose.angle;
    d.linearVelocity = B2(rb.velocity_);
    d.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    d.linearDamping = rb.drag_;
    d.angularDamping = rb.angularDrag_;
    d.gravityScale = rb.gravityScale_;
    d.fixedRotation = rb.fixedRotation_;
    d.bullet = rb.continuous_;
    d.enabled = rb.simulated_;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = b2_->CreateBody(&d);
    rb.physics_ = this;
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    // Recording the stamp and the pose marks the transform as already seen. Otherwise the next
    // SyncTransforms would take the initial placement for a move.
    rb.stamp_ = rb.transform().WorldStamp();
    rb.lastPosition_ = pose.p;
    rb.lastAngle_ = pose.angle;
    rb.hasMoveTarget_ = rb.hasMoveRotation_ = false;

    // Colliders below that rode another body (or their own static one) now belong to this body.
    scratchColliders_.clear();
    rb.gameObject().GetComponentsInChildren<Collider2D>(scratchColliders_);
    // FindBodyFor returns the nearest registered body, so colliders below a deeper Rigidbody2D
    // keep theirs. It checks physics_ and body_, which is why both are set before this point.
    std::vector<Collider2D*> adopt;
    for (Collider2D* c : scratchColliders_)
        if (c->physics_ && c->attached_ != &rb && FindBodyFor(*c) == &rb) adopt.push_back(c);
    for (Collider2D* c : adopt) {
        DetachCollider(*c);
        AttachCollider(*c);
    }
    // Runs after the adoption, when the body has the fixtures of its new colliders.
    rb.ApplyMass();
    refreshContacts_ = true;
}

bool Physics2D::GoingAway(const Collider2D& c) const {
    // Tells RemoveBody whether a collider is leaving as well or merely loses its body. Besides the
    // collider's own state, the loop checks each ancestor, so a collider under a switched-off
    // parent is not attached again just before it goes.
    if (!c.isActiveAndEnabled() || c.gameObject().IsDestroying()) return true;
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        if (!t->gameObject().activeInHierarchy()) return true;
    return false;
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
    if (!rb.physics_) return;
    // Keeps hooks from running while the lists are half updated. The exits queued below go out in
    // the Deliver call at the end, unless an outer hold or a running delivery takes them over.
    ++holdDelivery_;
    rb.physics_ = nullptr;  // FindBodyFor no longer offers it
    // A copy, because DetachCollider erases entries from rb.colliders_ while this loop runs.
    std::vector<Collider2D*> cols = rb.colliders_;
    for (Collider2D* c : cols) {
        if (!c->physics_ || c->attached_ != &rb) continue;
        if (GoingAway(*c)) {
            RemoveCollider(*c);
        } else {
            // The collider stays in the simulation: it moves to the next body up the hierarchy or
            // gets a static body of its own, and its pairs are kept.
            DetachCollider(*c);
            AttachCollider(*c);
        }
    }
    rb.colliders_.clear();
    b2_->DestroyBody(rb.body_);  // its joints say goodbye to their components
    rb.body_ = nullptr;
    // AddBody starts a body with these values, so one that is enabled again begins at rest.
    rb.velocity_ = {};
    rb.angularVelocity_ = 0.0f;
    size_t i = static_cast<size_t>(rb.index_);
    // Removes by moving the last entry into the gap: with 4 bodies and index 1, the body at 3
    // moves to 1. index_ is set to -1 afterwards because rb may itself be the last entry. The
    // order of bodies_ is not kept.
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = rb.index_;
    bodies_.pop_back();
    rb.index_ = -1;
    --holdDelivery_;
    Deliver();
}

void Physics2D::BodyTypeChanged(Rigidbody2D& rb) {
    rb.ApplyMass();
    // Box2D drops the body's contacts; find the new ones before the next step collides, so that pairs
    // still touching carry on without an exit and a new enter.
    refreshContacts_ = true;
}

// --- colliders ---

Rigidbody2D* Physics2D::FindBodyFor(const Collider2D& c) const {
    // Starts at the collider's own object, so a body there wins over one on an ancestor. Bodies
    // that are not registered here are passed over.
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        for (auto& comp : t->gameObject().Components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && rb->physics_ == this && rb->body_) return rb;
        }
    }
    return nullptr;
}

// Expresses the object's origin and axes in the frame of the transform that carries the collider;
// b2MulT undoes that frame's rotation. With a body at (10, 0) turned by 90 degrees and a child at
// (10, 2), the difference (0, 2) becomes origin (2, 0). On a non-finite pose it returns false and
// leaves frame as it was.
bool Physics2D::PoseOf(const Collider2D& c, b2Body* body, Collider2D::ShapeFrame& frame) const {
    (void)body;
    const Transform& t = c.transform();
    Vector3 o = t.TransformPoint(Vector3::zero());
    Vector3 px = t.TransformPoint(Vector3::right());
    Vector3 py = t.TransformPoint(Vector3::up());
    Pose base = PoseOfTransform(c.attached_ ? c.attached_->transform() : t);
    if (!o.IsFinite() || !px.IsFinite() || !py.IsFinite() || !base.Finite()) return false;
    b2Rot q(base.angle);
    frame.origin = V2(b2MulT(q, B2(o.xy() - base.p)));
    frame.ex = V2(b2MulT(q, B2(px.xy() - o.xy())));
    frame.ey = V2(b2MulT(q, B2(py.xy() - o.xy())));
    return true;
}

void Physics2D::CreateFixtures(Collider2D& c) {
    b2Body* body = c.attached_ ? c.attached_->body_ : c.ownBody_;
    if (!body) return;
    Collider2D::ShapeFrame frame;
    if (!PoseOf(c, body, frame)) {
        Log::Error((c.Type() ? c.Type()->name : std::string("Collider2D")) + " on '" + c.name() +
                   "': refused a non-finite transform; the collider has no shape until it is moved");
        return;
    }
    // Remembered so that SyncTransforms can tell a real change relative to the body from a move
    // together with it.
    c.frame_ = frame;
    Sink sink(c, body);
    c.BuildShapes(frame, sink);
}

void Physics2D::DestroyFixtures(Collider2D& c) {
    b2Body* body = c.attached_ ? c.attached_->body_ : c.ownBody_;
    if (body)
        for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);  // ends its contacts (EndContact)
    c.fixtures_.clear();
}

void Physics2D::AttachCollider(Collider2D& c) {
    Rigidbody2D* rb = FindBodyFor(c);
    c.attached_ = rb;
    if (rb) {
        rb->colliders_.push_back(&c);
    } else {
        Pose pose = PoseOfTransform(c.transform());
        // The static body is made in any case; CreateFixtures then refuses the pose itself, and
        // the collider stays without shapes until it moves.
        if (!pose.Finite()) pose = {};
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = B2(pose.p);
        d.angle = pose.angle;
        c.ownBody_ = b2_->CreateBody(&d);
    }
    c.stamp_ = c.transform().WorldStamp();
    c.layer_ = c.gameObject().layer;
    CreateFixtures(c);
    // Box2D recomputes a body's mass from density when such fixtures come or go, so ApplyMass has
    // to follow the change of fixtures.
    if (rb) rb->ApplyMass();
}

void Physics2D::DetachCollider(Collider2D& c) {
    // Comes first, since it finds the body through attached_ or ownBody_, which are cleared below.
    // Pairs stay in place with a touching count of 0; if the new fixtures touch by the next
    // evaluation, no exit or enter is sent.
    DestroyFixtures(c);
    if (Rigidbody2D* rb = c.attached_) {
        std::erase(rb->colliders_, &c);
        rb->ApplyMass();
    }
    c.attached_ = nullptr;
    if (c.ownBody_) {
        b2_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
}

void Physics2D::AddCollider(Collider2D& c) {
    if (c.physics_) return;
    // Id 0 means not numbered yet. A collider keeps its id when it is removed and added again.
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    c.physics_ = this;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    AttachCollider(c);
}

void Physics2D::RemoveCollider(Collider2D& c) {
    if (!c.physics_) return;
    ++holdDelivery_;
    EndPairsOf(c);  // before detaching, so that the exits know the body the collider rode
    // The pairs are gone by now, so the EndContact calls this causes find none and queue no second
    // exit.
    DetachCollider(c);
    size_t i = static_cast<size_t>(c.index_);
    // The last collider fills the gap and takes over the index, as in RemoveBody; c's own index is
    // reset only after that, in case c was the last.
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
    c.physics_ = nullptr;
    --holdDelivery_;
    Deliver();
}

// Replaces the fixtures but leaves the pairs alone, so a collider that still touches after an
// offset or size change carries on without exit and enter. RecreateCollider is the variant that
// ends the pairs.
void Physics2D::RebuildCollider(Collider2D& c) {
    if (!c.physics_) return;
    DestroyFixtures(c);
    CreateFixtures(c);
    if (c.attached_) c.attached_->ApplyMass();
}

void Physics2D::RecreateCollider(Collider2D& c) {
    if (!c.physics_) return;
    ++holdDelivery_;
    // A pair stores whether it is a trigger pair when it is made, so the old ones must end here
    // for the next contact to be of the new kind.
    EndPairsOf(c);
    DestroyFixtures(c);
    CreateFixtures(c);
    if (c.attached_) c.attached_->ApplyMass();
    --holdDelivery_;
    Deliver();
}

void Physics2D::UpdateMaterial(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
    }
    // Contacts mix the materials when they begin; refresh the ones that exist.
    b2Body* body = c.attached_ ? c.attached_->body_ : c.ownBody_;
    if (!body) return;
    // The list belongs to the whole body, so contacts of its other colliders are mixed again as
    // well, from their own fixtures' values.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

// --- transforms ---

void Physics2D::SyncTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        uint64_t s = rb->transform().WorldStamp();
        if (s == rb->stamp_) continue;
        // Stored before the pose is checked, so a non-finite transform is logged once per change
        // rather than on every step.
        rb->stamp_ = s;
        Pose pose = PoseOfTransform(rb->transform());
        if (!pose.Finite()) {
            Log::Error("Rigidbody2D on '" + rb->name() + "': refused a non-finite transform");
            continue;
        }
        b2Body* b = rb->body_;
        // A new stamp need not mean a new 2D pose, as after a move along z. Skipping here avoids
        // waking the body for nothing.
        if (V2(b->GetPosition()) == pose.p && b->GetAngle() == pose.angle) continue;
        b->SetTransform(B2(pose.p), pose.angle);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        // Keeps WriteBack from taking this placement for a movement by the simulation.
        rb->lastPosition_ = pose.p;
        rb->lastAngle_ = pose.angle;
    }
    for (Collider2D* c : colliders_) {
        int layer = c->gameObject().layer;
        if (layer != c->layer_) {
            c->layer_ = layer;
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
        uint64_t s = c->transform().WorldStamp();
        if (s == c->stamp_) continue;
        c->stamp_ = s;
        if (FindBodyFor(*c) != c->attached_) {  // moved under another body (or out from under one)
            // Detaching and attaching do not touch colliders_, so the surrounding loop can go on.
            DetachCollider(*c);
            AttachCollider(*c);
            continue;
        }
        b2Body* body = c->attached_ ? c->attached_->body_ : c->ownBody_;
        if (!c->attached_) {
            Pose pose = PoseOfTransform(c->transform());
            if (!pose.Finite()) {
                Log::Error("Collider on '" + c->name() + "': refused a non-finite transform");
                continue;
            }
            if (V2(body->GetPosition()) != pose.p || body->GetAngle() != pose.angle)
                body->SetTransform(B2(pose.p), pose.angle);
        }
        Collider2D::ShapeFrame frame;
        // A collider carried by a moving body keeps its relative frame and is not rebuilt. One
        // without fixtures is tried again after each move, which is how a collider refused for a
        // bad transform gets its shape back.
        if (PoseOf(*c, body, frame) && (!Near(frame, c->frame_) || c->fixtures_.empty())) RebuildCollider(*c);
    }
}

void Physics2D::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        b2Vec2 p = b->GetPosition();
        float angle = b->GetAngle();
        // Exact comparison is intended: a body that did not move, such as a sleeping one, leaves
        // its transform and world stamp untouched.
        if (p.x == rb->lastPosition_.x && p.y == rb->lastPosition_.y && angle == rb->lastAngle_) continue;
        Transform& t = rb->transform();
        // The simulation knows nothing of z, so the object's depth is carried over unchanged.
        float z = t.Position().z;
        t.SetPosition({p.x, p.y, z});
        if (angle != rb->lastAngle_) {
            Quaternion q = t.Rotation();
            if (q.x == 0.0f && q.y == 0.0f) {
                // The common case, a turn about the view axis only: set it outright.
                t.SetRotation({0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)});
            } else {
                // Turn about the view axis only, so tilts about x and y that the object carries are kept.
                float delta = angle - PoseOfTransform(t).angle;
                t.SetRotation(Quaternion::AngleAxis(delta * Mathf::Rad2Deg, Vector3::forward()) * q);
            }
        }
        rb->lastPosition_ = V2(p);
        rb->lastAngle_ = angle;
        // Taken after the write; with the old stamp, the next SyncTransforms would read this write
        // as a move from outside.
        rb->stamp_ = t.WorldStamp();
        // The write moved the colliders it carries with it; that is no change of their shapes.
        for (Collider2D* c : rb->colliders_) c->stamp_ = c->transform().WorldStamp();
    }
}

// --- stepping ---

void Physics2D::FixedStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    SyncTransforms();
    // Joints that could not be made earlier, for want of a body, are tried again on each step.
    for (Joint2D* j : joints_)
        if (!j->joint_) CreateJointNow(*j);
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMoveTarget_ && !rb->hasMoveRotation_) continue;
        b2Body* b = rb->body_;
        rb->savedVelocity_ = V2(b->GetLinearVelocity());
        rb->savedAngularVelocity_ = b->GetAngularVelocity();
        // A move target is reached by velocity, so the body still meets obstacles on its way. From
        // x = 2 to x = 3 with dt = 0.02, that is 50 units per second for this one step.
        if (rb->hasMoveTarget_) b->SetLinearVelocity(B2((rb->moveTarget_ - V2(b->GetPosition())) / dt));
        if (rb->hasMoveRotation_) b->SetAngularVelocity((rb->moveRotation_ - b->GetAngle()) / dt);
    }
    if (refreshContacts_) {
        refreshContacts_ = false;
        // The accessor returns a const reference, hence the cast. Contacts made here go through
        // the collision phase of the Step below.
        const_cast<b2ContactManager&>(b2_->GetContactManager()).FindNewContacts();
    }
    // Makes Deliver return at once, so no hook runs while Box2D has the world locked.
    stepping_ = true;
    b2_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    // Raised before EvaluatePairs, which compares enteredStep with it to tell new pairs from older
    // ones.
    ++stepCount_;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMoveTarget_ && !rb->hasMoveRotation_) continue;
        // Puts back the velocity from before the drive, so the body does not fly on at drive
        // speed. What the step did to a driven velocity, gravity included, is dropped; a part that
        // was not driven keeps its result.
        if (rb->hasMoveTarget_) rb->body_->SetLinearVelocity(B2(rb->savedVelocity_));
        if (rb->hasMoveRotation_) rb->body_->SetAngularVelocity(rb->savedAngularVelocity_);
        rb->hasMoveTarget_ = rb->hasMoveRotation_ = false;
    }
    WriteBack();
    EvaluatePairs();
    Deliver();
}

// --- contacts ---

Physics2D::Pair* Physics2D::FindPair(uint64_t key) {
    auto it = pairIndex_.find(key);
    // The pointer leads into pairs_, so use it before pairs are added or compacted.
    return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

const Physics2D::Pair* Physics2D::FindPair(uint64_t key) const {
    auto it = pairIndex_.find(key);
    return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

void Physics2D::MarkDirty(Pair& p) {
    // The flag keeps a pair from being listed twice. Keys are stored instead of pointers because
    // compaction moves the pairs.
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(p.key);
}

void Physics2D::ErasePairAt(size_t i) {
    pairIndex_.erase(pairs_[i].key);
    // A null `a` marks a dead slot. Leaving the slot in place keeps the indices of other pairs
    // valid until CompactPairs runs.
    pairs_[i].a = pairs_[i].b = nullptr;
    ++pairTombstones_;
}

void Physics2D::CompactPairs() {
    if (pairTombstones_ == 0) return;
    size_t w = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (!pairs_[i].a) continue;
        if (w != i) {
            // Live pairs slide down in order and their index entries follow: with slot 1 of 3
            // dead, the pair in slot 2 moves to slot 1 and the size becomes 2.
            pairs_[w] = pairs_[i];
            pairIndex_[pairs_[w].key] = static_cast<uint32_t>(w);
        }
        ++w;
    }
    pairs_.resize(w);
    pairTombstones_ = 0;
}

void Physics2D::OnBegin(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    // Side a is the collider with the smaller id, whatever order Box2D reports. The fixtures are
    // swapped along, since the relative velocity is taken as b minus a.
    if (a->id_ > b->id_) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    uint64_t key = KeyOf(a->id_, b->id_);
    Pair* p = FindPair(key);
    if (!p) {
        pairIndex_[key] = static_cast<uint32_t>(pairs_.size());
        pairs_.push_back({});
        p = &pairs_.back();
        p->key = key;
        p->a = a;
        p->b = b;
        p->trigger = fa->IsSensor() || fb->IsSensor();
    }
    // Counts contacts between fixtures, not colliders. If two fixtures of one collider touch the
    // other, the count reaches 2, but only the step from 0 to 1 marks the pair.
    if (p->touching++ == 0) {
        if (!p->entered)
            p->enterRelVelocity =
                V2(fb->GetBody()->GetLinearVelocity()) - V2(fa->GetBody()->GetLinearVelocity());
        MarkDirty(*p);
    }
}

void Physics2D::OnEnd(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    Pair* p = FindPair(KeyOf(a->id_, b->id_));
    // No pair is left if EndPairsOf removed it before the fixtures were destroyed.
    if (!p || p->touching == 0) return;
    if (--p->touching == 0) MarkDirty(*p);
}

// Takes a snapshot, as the pair may be erased before delivery: Refs instead of pointers, the
// bodies at this moment, and the sides told so far. If a's enter hook disables a collider, the
// exit made then carries side 1 only, and b, which never got the enter, gets no exit.
Physics2D::Event Physics2D::MakeEvent(EventKind kind, const Pair& p, Vector2 relVelocity) const {
    Event e{kind,
            p.trigger,
            p.sides,
            p.key,
            Ref<Collider2D>(p.a),
            Ref<Collider2D>(p.b),
            Ref<Rigidbody2D>(p.a->attached_),
            Ref<Rigidbody2D>(p.b->attached_),
            relVelocity};
    return e;
}

void Physics2D::EvaluatePairs() {
    for (uint64_t key : dirty_) {
        auto it = pairIndex_.find(key);
        // The key may outlive its pair, for example when the collider was removed after the pair
        // had been marked.
        if (it == pairIndex_.end()) continue;
        Pair& p = pairs_[it->second];
        p.dirty = false;
        if (p.touching > 0 && !p.entered) {
            p.entered = true;
            p.enteredStep = stepCount_;
            events_.push_back(MakeEvent(EventKind::Enter, p, p.enterRelVelocity));
        } else if (p.touching == 0) {
            // A pair that began and ended before this evaluation was never entered and disappears
            // without an event.
            if (p.entered) events_.push_back(MakeEvent(EventKind::Exit, p, {}));
            ErasePairAt(it->second);
        }
    }
    dirty_.clear();
    // Pairs entered in this very step are left out, so Enter and Stay do not come together. The
    // null test skips the slots erased above, which are compacted only after this loop.
    for (const Pair& p : pairs_)
        if (p.a && p.entered && p.touching > 0 && p.enteredStep != stepCount_)
            events_.push_back(MakeEvent(EventKind::Stay, p, {}));
    CompactPairs();
}

void Physics2D::EndPairsOf(Collider2D& c) {
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.a != &c && p.b != &c) continue;
        // Pairs whose enter was never queued end silently.
        if (p.entered) events_.push_back(MakeEvent(EventKind::Exit, p, {}));
        ErasePairAt(i);
    }
    CompactPairs();
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // An id of 0 means the collider was never registered, so it cannot be part of a pair.
    if (!a.id_ || !b.id_) return false;
    const Pair* p = FindPair(KeyOf(a.id_, b.id_));
    return p && p->entered;
}

void Physics2D::Deliver() {
    // A nested call returns here and leaves its events to the outer loop. A positive holdDelivery_
    // means the caller is in the middle of a change and delivers by itself afterwards.
    if (delivering_ || holdDelivery_ > 0 || stepping_) return;
    if (owner_ && owner_->isQuitting()) {
        events_.clear();
        return;
    }
    delivering_ = true;
    // Handlers may queue further events (a collider disabled in a handler owes its exits): they are
    // delivered in this same pass.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, because a handler that queues events can make events_ reallocate. The loop reads
        // size() anew each time and so reaches the added ones.
        Event e = events_[i];
        DeliverEvent(e);
    }
    events_.clear();
    delivering_ = false;
}

void Physics2D::FillCollision(bool withContacts, Collider2D& self, Rigidbody2D* selfBody, Collider2D& other,
                              Rigidbody2D* otherBody, Vector2 relVelocity, Collision2D& out) const {
    out.self_ = &self;
    out.other_ = &other;
    out.selfBody_ = selfBody;
    out.otherBody_ = otherBody;
    out.relativeVelocity_ = relVelocity;
    out.contactCount_ = 0;
    if (!withContacts) return;
    b2Body* body = self.attached_ ? self.attached_->body_ : self.ownBody_;
    if (!body) return;
    // Searches the contacts of the receiver's body for the first touching one between these two
    // colliders; if several fixtures touch, the others are not reported. Without a match
    // contactCount_ stays 0.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (!k->IsTouching()) continue;
        Collider2D* ca = ColliderOf(k->GetFixtureA());
        Collider2D* cb = ColliderOf(k->GetFixtureB());
        if (!((ca == &self && cb == &other) || (ca == &other && cb == &self))) continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; the receiver wants it pointing at itself.
        Vector2 n = V2(wm.normal);
        // With the receiver as fixture A, a normal of (1, 0) points away from it and is turned
        // into (-1, 0).
        if (ca == &self) n = -n;
        int count = std::min(k->GetManifold()->pointCount, 2);
        for (int i = 0; i < count; ++i) out.contacts_[i] = {V2(wm.points[i]), n, wm.separations[i]};
        out.contactCount_ = count;
        return;
    }
}

void Physics2D::DeliverEvent(const Event& e) {
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    // If either collider has been destroyed, the event is dropped for both sides.
    if (!a || !b) return;
    // A pair whose contact a handler interrupted (a body type change) stays on until the next step
    // tells whether it still touches.
    auto stillOn = [&]() {
        const Pair* p = FindPair(e.key);
        return p && p->entered && a->physics_ && b->physics_;
    };
    if (e.kind != EventKind::Exit && !stillOn()) return;  // ended earlier in this pass: its exit is queued
    Vector2 rel = e.relVelocity;
    if (e.kind == EventKind::Stay && e.bodyA && e.bodyB && e.bodyA->body_ && e.bodyB->body_)
        rel = V2(e.bodyB->body_->GetLinearVelocity()) - V2(e.bodyA->body_->GetLinearVelocity());
    else if (e.kind == EventKind::Stay && (e.bodyA || e.bodyB)) {
        // A side without a body counts as standing still: a moving at (2, 0) against a static b
        // gives a relative velocity of (-2, 0).
        Vector2 va = e.bodyA && e.bodyA->body_ ? V2(e.bodyA->body_->GetLinearVelocity()) : Vector2{};
        Vector2 vb = e.bodyB && e.bodyB->body_ ? V2(e.bodyB->body_->GetLinearVelocity()) : Vector2{};
        rel = vb - va;
    }
    bool contacts = e.kind != EventKind::Exit;
    // An exit goes only to the sides that were told of the enter.
    auto begin = [&](uint8_t side) {
        if (e.kind == EventKind::Exit) return (e.sides & side) != 0;
        // Recorded before the hook is called, so that an exit queued by that very hook already
        // knows this side was told.
        if (e.kind == EventKind::Enter)
            if (Pair* p = FindPair(e.key)) p->sides |= side;
        return true;
    };
    if (begin(1)) {
        if (e.trigger) {
            DeliverSide(*a, e.bodyA.Get(), *b, e.kind, true, nullptr);
        } else {
            Collision2D col;
            FillCollision(contacts, *a, e.bodyA.Get(), *b, e.bodyB.Get(), rel, col);
            DeliverSide(*a, e.bodyA.Get(), *b, e.kind, false, &col);
        }
    }
    // The first side's handlers may have ended the pair or destroyed a collider.
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return;
    if (e.kind != EventKind::Exit && !stillOn()) return;
    if (!begin(2)) return;
    if (e.trigger) {
        DeliverSide(*b, e.bodyB.Get(), *a, e.kind, true, nullptr);
    } else {
        Collision2D col;
        // The mirrored view: if b moves at (3, 0) relative to a, then a moves at (-3, 0) relative
        // to b.
        FillCollision(contacts, *b, e.bodyB.Get(), *a, e.bodyA.Get(), -rel, col);
        DeliverSide(*b, e.bodyB.Get(), *a, e.kind, false, &col);
    }
}

void Physics2D::DeliverSide(Collider2D& self, Rigidbody2D* selfBody, Collider2D& other, EventKind kind,
                            bool trigger, const Collision2D* col) {
    // The member buffers can be reused because Deliver does not nest, so no second DeliverSide
    // runs inside a hook.
    receivers_.clear();
    scratchComponents_.clear();
    self.gameObject().GetComponents<Component>(scratchComponents_);
    // The body's object hears of contacts of its child colliders too. The comparison prevents a
    // second call when both sit on the same object.
    if (selfBody && &selfBody->gameObject() != &self.gameObject())
        selfBody->gameObject().GetComponents<Component>(scratchComponents_);
    for (Component* c : scratchComponents_) receivers_.emplace_back(c);
    Ref<Collider2D> otherRef(&other);
    // Index loop over a copy of the handles: a handler may add or destroy components.
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        // Resolved again for each receiver, since an earlier hook may have destroyed the other
        // collider; the remaining receivers are then skipped.
        Collider2D* o = otherRef.Get();
        if (!o) return;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter:
                    c->OnTriggerEnter2D(*o);
                    break;
                case EventKind::Stay:
                    c->OnTriggerStay2D(*o);
                    break;
                case EventKind::Exit:
                    c->OnTriggerExit2D(*o);
                    break;
            }
        } else {
            switch (kind) {
                case EventKind::Enter:
                    c->OnCollisionEnter2D(*col);
                    break;
                case EventKind::Stay:
                    c->OnCollisionStay2D(*col);
                    break;
                case EventKind::Exit:
                    c->OnCollisionExit2D(*col);
                    break;
            }
        }
    }
}

// --- joints ---

void Physics2D::AddJoint(Joint2D& j) {
    if (j.physics_) return;
    j.physics_ = this;
    joints_.push_back(&j);
    // If a body is still missing this does nothing, and the joint stays listed for FixedStep to
    // try again.
    CreateJointNow(j);
}

void Physics2D::RemoveJoint(Joint2D& j) {
    if (!j.physics_) return;
    if (j.joint_) b2_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    std::erase(joints_, &j);
    j.physics_ = nullptr;
}

void Physics2D::JointChanged(Joint2D& j) {
    if (!j.physics_) return;
    // The joint is replaced as a whole because its anchors and the collision flag are handed over
    // in the definition at creation.
    if (j.joint_) b2_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    CreateJointNow(j);
}

void Physics2D::CreateJointNow(Joint2D& j) {
    if (j.joint_) return;
    Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
    if (!own || own->physics_ != this || !own->body_) return;
    b2Body* other = ground_;
    // A non-zero handle counts as a body having been named. If that body is gone or not
    // registered, the joint waits instead of being tied to the ground.
    if (j.connectedBody_.Handle().index != 0) {
        Rigidbody2D* rb = j.connectedBody_.Get();
        if (!rb || rb->physics_ != this || !rb->body_) return;  // waits until the connected body exists
        // Box2D does not allow a joint between a body and itself, so none is made.
        if (rb == own) return;
        other = rb->body_;
    }
    j.joint_ = j.CreateNative(*b2_, own->body_, other);
    // Lets the Goodbye listener find the component when Box2D destroys the joint along with a
    // body.
    if (j.joint_) j.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
}

// --- queries ---

bool Physics2D::Accepts(const Collider2D& c, int layerMask) const {
    return LayerMask(layerMask).Contains(c.gameObject().layer) && (queriesHitTriggers || !c.isTrigger_);
}

namespace {
// Shared scratch of the queries (single thread; no query calls back into user code).
struct Candidate {
    Collider2D* collider;
    float key;  // distance or fraction
    RaycastHit2D hit;
};
std::vector<Candidate>& Scratch() {
    static std::vector<Candidate> v;
    return v;
}
// Each gathering query takes a new number, so the marks that older queries left on colliders
// become stale without a pass to reset them.
uint64_t g_queryMark = 0;

bool Before(const Candidate& x, const Candidate& y) {
    // Equal keys are ordered by instance id, which makes the result independent of the order in
    // which Box2D reports fixtures.
    if (x.key != y.key) return x.key < y.key;
    return x.collider->InstanceId() < y.collider->InstanceId();
}

// Keeps the best candidate per collider (a collider may have several fixtures).
void Offer(Collider2D& c, uint64_t mark, uint64_t& colMark, int& colIndex, float key,
           const RaycastHit2D& hit) {
    auto& s = Scratch();
    // A matching mark means this query already listed the collider, and only then is colIndex
    // valid. Fixtures hit at 0.6 and then 0.3 leave one entry with 0.3.
    if (colMark == mark) {
        Candidate& existing = s[static_cast<size_t>(colIndex)];
        if (key < existing.key) {
            existing.key = key;
            existing.hit = hit;
        }
        return;
    }
    colMark = mark;
    colIndex = static_cast<int>(s.size());
    s.push_back({&c, key, hit});
    (void)c;
}

template <typename F>
class AabbQuery : public b2QueryCallback {
public:
    explicit AabbQuery(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f_(fixture);
        // Returning true tells Box2D to go on with the search.
        return true;
    }

private:
    F f_;
};

template <typename F>
void QueryBox(b2World& w, Vector2 lo, Vector2 hi, F f) {
    AabbQuery<F> q(std::move(f));
    b2AABB box;
    box.lowerBound = B2(lo);
    box.upperBound = B2(hi);
    w.QueryAABB(&q, box);
}

template <typename F>
class RayQuery : public b2RayCastCallback {
public:
    explicit RayQuery(F f) : f_(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

private:
    F f_;
};

bool CastLength(Vector2 origin, Vector2 direction, float distance, const char* what, Vector2& dir,
                float& len) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(distance)) {
        Log::Error(std::string("Physics2D.") + what + ": refused a non-finite origin, direction or distance");
        return false;
    }
    dir = direction.Normalized();
    // An infinite distance passes the check above and is cut to kMaxCastDistance here. A zero
    // direction or a distance of 0 or less gives false without a log entry, meaning no hit.
    len = std::min(distance, Physics2D::kMaxCastDistance);
    return dir != Vector2::zero() && len > 0.0f;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Physics2D* self = Current();
    if (!self || !CheckFinite(point, "Physics2D.OverlapPoint")) return nullptr;
    Collider2D* best = nullptr;
    const float e = 1e-4f;
    // The small box only gathers candidates from Box2D's tree; TestPoint decides.
    QueryBox(*self->b2_, point - Vector2(e, e), point + Vector2(e, e), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || !self->Accepts(*c, layerMask)) return;
        // The lowest instance id wins. Comparing ids first saves the shape test for colliders that
        // could not win.
        if (best && best->InstanceId() <= c->InstanceId()) return;
        if (f->TestPoint(B2(point))) best = c;
    });
    return best;
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                int layerMask) {
    results.clear();
    Physics2D* self = Current();
    if (!self || !CheckFinite(center, "Physics2D.OverlapCircle")) return 0;
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics2D.OverlapCircle: refused a negative or non-finite radius");
        return 0;
    }
    auto& s = Scratch();
    s.clear();
    uint64_t mark = ++g_queryMark;
    QueryBox(*self->b2_, center - Vector2(radius, radius), center + Vector2(radius, radius),
             [&](b2Fixture* f) {
                 Collider2D* c = ColliderOf(f);
                 if (!c || !self->Accepts(*c, layerMask)) return;
                 int children = f->GetShape()->GetChildCount();
                 for (int k = 0; k < children; ++k) {
                     float d = DistanceToShape(f, k, center, nullptr);
                     // A circle that just touches counts: radius 2 reaches a shape at distance 2.
                     // The distance is also the sort key, so the nearest collider comes first.
                     if (d <= radius) Offer(*c, mark, c->queryMark_, c->queryIndex_, d, {});
                 }
             });
    std::sort(s.begin(), s.end(), Before);
    for (auto& cand : s) results.push_back(cand.collider);
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    Physics2D* self = Current();
    if (!self) return nullptr;
    std::vector<Collider2D*>& tmp = self->scratchColliders_;
    OverlapCircleAll(center, radius, tmp, layerMask);
    return tmp.empty() ? nullptr : tmp.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    Physics2D* self = Current();
    Vector2 dir;
    float len;
    if (!self || !CastLength(origin, direction, distance, "Raycast", dir, len)) return {};
    RaycastHit2D best;
    // Fractions do not exceed 1, so the first accepted hit replaces this value, and best.collider
    // is set before a tie is compared.
    float bestFraction = 2.0f;
    Vector2 end = origin + dir * len;
    RayQuery q([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        Collider2D* c = ColliderOf(f);
        // Returning -1 makes Box2D ignore the fixture and continue with the ray unclipped.
        if (!c || !self->Accepts(*c, layerMask)) return -1.0f;
        if (fraction <= 0.0f) return -1.0f;  // starts on or inside this collider: not a hit
        if (fraction < bestFraction ||
            (fraction == bestFraction && c->InstanceId() < best.collider->InstanceId())) {
            bestFraction = fraction;
            best = {c, V2(point), V2(normal), V2(point), fraction * len, fraction};
        }
        return fraction;  // clip: only nearer (or equally near) fixtures are reported from here on
    });
    self->b2_->RayCast(&q, B2(origin), B2(end));
    return best;
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                          std::vector<RaycastHit2D>& results, int layerMask) {
    results.clear();
    Physics2D* self = Current();
    Vector2 dir;
    float len;
    if (!self || !CastLength(origin, direction, distance, "RaycastAll", dir, len)) return 0;
    auto& s = Scratch();
    s.clear();
    uint64_t mark = ++g_queryMark;
    RayQuery q([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        Collider2D* c = ColliderOf(f);
        if (!c || !self->Accepts(*c, layerMask) || fraction <= 0.0f) return -1.0f;
        Offer(*c, mark, c->queryMark_, c->queryIndex_, fraction,
              {c, V2(point), V2(normal), V2(point), fraction * len, fraction});
        // Keeps the ray at full length, so farther fixtures are still reported; Offer reduces them
        // to the nearest hit per collider.
        return 1.0f;
    });
    self->b2_->RayCast(&q, B2(origin), B2(origin + dir * len));
    std::sort(s.begin(), s.end(), Before);
    for (auto& cand : s) results.push_back(cand.hit);
    return static_cast<int>(results.size());
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    if (!start.IsFinite() || !end.IsFinite()) {
        Log::Error("Physics2D.Linecast: refused a non-finite point");
        return {};
    }
    Vector2 d = end - start;
    float len = d.Magnitude();
    // Two equal points give no direction, and the division below would be by zero.
    if (len <= 0.0f) return {};
    return Raycast(start, d / len, len, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int layerMask) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics2D.CircleCast: refused a negative or non-finite radius");
        return {};
    }
    if (radius == 0.0f) return Raycast(origin, direction, distance, layerMask);
    Physics2D* self = Current();
    Vector2 dir;
    float len;
    if (!self || !CastLength(origin, direction, distance, "CircleCast", dir, len)) return {};
    Vector2 end = origin + dir * len;
    // The box covers the whole sweep, widened by the radius at both ends.
    Vector2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    Vector2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    RaycastHit2D best;
    float bestT = 2.0f;
    const float tolerance = 0.25f * b2_linearSlop;
    QueryBox(*self->b2_, lo, hi, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || !self->Accepts(*c, layerMask)) return;
        int children = f->GetShape()->GetChildCount();
        for (int k = 0; k < children; ++k) {
            // Conservative advancement: the circle may move by its clearance without touching.
            b2Vec2 closest;
            float t = 0.0f;
            float gap = DistanceToShape(f, k, origin, &closest) - radius;
            // Skips this child shape only; another child or fixture of the same collider can still
            // be hit.
            if (gap <= tolerance) continue;  // starts touching or inside: not a hit
            bool hit = false;
            // With radius 0.5 and a circle of radius 1 centred 5 ahead, the first gap is 5 - 1 -
            // 0.5 = 3.5; after that move the gap is 0, a hit at t = 3.5. Grazing paths close in
            // slowly, so the loop gives up after 64 rounds and reports no hit.
            for (int iter = 0; iter < 64 && t <= len; ++iter) {
                t += gap;
                if (t > len) break;
                gap = DistanceToShape(f, k, origin + dir * t, &closest) - radius;
                if (gap <= tolerance) {
                    hit = true;
                    break;
                }
            }
            if (!hit) continue;
            float fraction = t / len;
            if (fraction < bestT || (fraction == bestT && c->InstanceId() < best.collider->InstanceId())) {
                bestT = fraction;
                Vector2 centre = origin + dir * t;
                // Points from the touched spot to the circle's centre at the moment of contact.
                Vector2 n = (centre - V2(closest)).Normalized();
                best = {c, V2(closest), n, centre, t, fraction};
            }
        }
    });
    return best;
}

RaycastHitDepth Physics2D::RaycastDepth(Vector3 origin, float zDirection, float distance, int layerMask) {
    Physics2D* self = Current();
    if (!self) return {};
    if (!origin.IsFinite() || !std::isfinite(zDirection) || std::isnan(distance)) {
        Log::Error("Physics2D.RaycastDepth: refused a non-finite origin, direction or distance");
        return {};
    }
    float len = std::min(distance, kMaxCastDistance);
    // Only the sign of zDirection matters, and 0 counts as forward.
    bool forward = zDirection >= 0.0f;
    RaycastHitDepth best;
    Vector2 p = origin.xy();
    for (Collider2D* c : self->colliders_) {
        if (c->fixtures_.empty() || !self->Accepts(*c, layerMask)) continue;
        b2Body* body = c->attached_ ? c->attached_->body_ : c->ownBody_;
        if (!body || !body->IsEnabled()) continue;
        bool inside = false;
        for (b2Fixture* f : c->fixtures_)
            if (f->TestPoint(B2(p))) {
                inside = true;
                break;
            }
        // The point is converted to body coordinates, the frame in which BuildShapes placed the
        // shapes.
        if (!inside) inside = c->EnclosesPoint(V2(body->GetLocalPoint(B2(p))));
        if (!inside) continue;
        float z = c->transform().Position().z;
        // The range may be given in either order. At z = 5 with range (-1, 2) the collider spans 4
        // to 7: a forward ray from 0 hits at distance 4, a backward one from 10 at distance 3.
        float zMin = z + std::min(c->depthRange_.x, c->depthRange_.y);
        float zMax = z + std::max(c->depthRange_.x, c->depthRange_.y);
        float d;
        if (forward) {
            if (!(zMin > origin.z)) continue;  // behind the ray or around its start
            d = zMin - origin.z;
        } else {
            if (!(zMax < origin.z)) continue;
            d = origin.z - zMax;
        }
        if (d > len) continue;
        // Of equally near colliders the one with the lower instance id is taken, whatever their
        // order in colliders_.
        if (!best || d < best.distance ||
            (d == best.distance && c->InstanceId() < best.collider->InstanceId()))
            best = {c, {p.x, p.y, forward ? zMin : zMax}, d};
    }
    return best;
}

}  // namespace engine
