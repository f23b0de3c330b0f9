/*
 * Checks the spatial queries (rays, lines, overlaps, circle casts and rays along z) and how bodies
 * and shapes treat unusable input. The query tests share one scene that is built and stepped once
 * in SetUp, with distances chosen so that expected hits can be worked out by hand. Results are
 * ordered by distance, then by creation, so the order in which the scene is built is part of what
 * is tested. The other tests set up their own objects, and the triangulation test needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using namespace phystest;

namespace {

// A small fixture of walls along the x axis:
//   A and A2: identical 2x2 boxes centred at (5, 0) (equal distances: creation order decides);
//   Edge: a vertical wall at x = 10 from y = -5 to 5, layer 8;
//   Zone: a trigger circle of radius 1 at (-5, 0);
//   Rock: an L-shaped polygon near (0, 6).
class QueryTest : public PhysicsTest {
protected:
    // The base version has to run first, since it clears gravity and the journal. A must be
    // created before A2, because the tie-breaking tests expect it to win.
    void SetUp() override {
        PhysicsTest::SetUp();
        a = Box("A", {5, 0}, {2, 2})->GetComponent<Collider2D>();
        a2 = Box("A2", {5, 0}, {2, 2})->GetComponent<Collider2D>();
        SceneObject* w = world.CreateObject("Edge");
        w->layer = 8;
        auto* e = w->AddComponent<EdgeCollider2D>();
        e->SetPoints({{10, -5}, {10, 5}});
        edge = e;
        SceneObject* z = world.CreateObject("Zone");
        z->transform.SetPosition({-5, 0, 0});
        auto* c = z->AddComponent<CircleCollider2D>();
        c->SetRadius(1.0f);
        c->SetIsTrigger(true);
        zone = c;
        SceneObject* r = world.CreateObject("Rock");
        auto* p = r->AddComponent<PolygonCollider2D>();
        // A bar from y = 5 to 6 with an upright from x = -1 to 0 on its left. The notch is the
        // open area right of x = 0 and above y = 6.
        p->SetPoints({{-1, 5}, {3, 5}, {3, 6}, {0, 6}, {0, 8}, {-1, 8}});
        rock = p;
        Step();
    }
    // Plain pointers to components of objects in the world; the fixture never deletes them.
    Collider2D *a = nullptr, *a2 = nullptr, *edge = nullptr, *zone = nullptr, *rock = nullptr;
};

struct RayCase {
    const char* what;
    Vector2 origin, dir;
    float distance;
    int mask;
    const char* expect;  // object name, or nullptr for no hit
    // Not read when no hit is expected.
    float expectDistance;
};

TEST_F(QueryTest, RaycastTable) {
    // The boxes span x = 4 to 6, so a ray from the origin hits at 4 and a range of 3.9 falls just
    // short. From x = 5 both boxes are skipped and the wall at 10 is 5 away. In the notch, a ray
    // going down from y = 7.5 meets the bar's top at 6 after 1.5.
    std::vector<RayCase> cases = {
        {"first of equals is the first created", {0, 0}, {1, 0}, 100, kAllLayers, "A", 4},
        {"starting inside a box does not hit it", {5, 0}, {1, 0}, 100, kAllLayers, "Edge", 5},
        {"starting on an edge does not hit it", {10, 0}, {1, 0}, 100, kAllLayers, nullptr, 0},
        {"too short", {0, 0}, {1, 0}, 3.9f, kAllLayers, nullptr, 0},
        {"mask leaves the boxes out", {0, 0}, {1, 0}, 100, 1 << 8, "Edge", 10},
        {"infinite distance", {0, 0}, {1, 0}, Physics2D::kInfinity, 1 << 8, "Edge", 10},
        {"direction is normalised", {0, 0}, {7, 0}, 100, kAllLayers, "A", 4},
        {"zero direction hits nothing", {0, 0}, {0, 0}, 100, kAllLayers, nullptr, 0},
        {"triggers are hit", {0, 0}, {-1, 0}, 100, kAllLayers, "Zone", 4},
        {"the default mask skips Ignore Raycast", {0, 0}, {-1, 0}, 100, kDefaultRaycastLayers, "Zone", 4},
        {"concave polygon, its inner corner", {0.5f, 7}, {0, -1}, 100, kAllLayers, "Rock", 1},
        {"ray in the polygon's notch", {1.5f, 7.5f}, {0, -1}, 100, kAllLayers, "Rock", 1.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(hit) << (hit ? hit.collider->name() : "");
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
        // Measures the distance again from the hit point. For the direction {7, 0} this shows that
        // the result is in world units: 4, and not 4/7.
        EXPECT_NEAR((hit.point - c.origin).Magnitude(), c.expectDistance, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastAllAndLinecast) {
    std::vector<RaycastHit2D> hits;
    // The count is asserted first, because the entries are indexed below.
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, hits, kAllLayers), 3);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, a2) << "equal distance: creation order";
    EXPECT_EQ(hits[2].collider, edge);
    EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-4f);

    EXPECT_EQ(Physics2D::RaycastAll({5, 0}, {1, 0}, 20, hits, kAllLayers), 1) << "starts inside both boxes";

    // The boxes' near face is at x = 4, so the two lines end 0.1 before it and 0.1 behind it.
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {3.9f, 0}));
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {4.1f, 0}).collider, a);
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {0, 0})) << "a zero-length line hits nothing";
    // Coming from the right, the line meets the wall at 10 before the boxes, so an edge is hit
    // from either side.
    EXPECT_EQ(Physics2D::Linecast({12, 0}, {0, 0}).collider, edge);
}

TEST_F(QueryTest, OverlapsAreOrderedByDistanceThenCreation) {
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), a);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr) << "an edge encloses nothing";
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}, kDefaultRaycastLayers), zone);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 7}), nullptr) << "inside the polygon's notch";
    // Inside the upright of the L, at the same height as the miss in the notch above.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 7}), rock);

    std::vector<Collider2D*> out;
    // The centre lies between the boxes' face at 6 and the wall at 10. A radius of 2.5 reaches
    // both, while 1.9 reaches neither.
    ASSERT_EQ(Physics2D::OverlapCircleAll({8, 0}, 2.5f, out, kAllLayers), 3);
    EXPECT_EQ(out[0], a) << "1.99 m to the boxes (polygons carry a 1 cm skin)";
    EXPECT_EQ(out[1], a2) << "equally far: creation order";
    EXPECT_EQ(out[2], edge) << "2 m to the wall";
    EXPECT_EQ(Physics2D::OverlapCircleAll({8, 0}, 1.9f, out, kAllLayers), 0);
    // All three are in range, the wall at 1.5 and the boxes at about 2.5. The wall wins although
    // it was created last, so distance counts before creation.
    EXPECT_EQ(Physics2D::OverlapCircle({8.5f, 0}, 2.6f, kAllLayers), edge);

    // The flag takes effect on the next query without a step. The zone is the only shape at either
    // spot, so both queries come back empty.
    physics().queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircle({-5, 0}, 0.5f, kAllLayers), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100, kAllLayers));
    physics().queriesHitTriggers = true;

    // No step follows, so the collider must leave the queries at once, which uncovers its twin.
    a->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), a2) << "a disabled collider is out of the queries";
}

TEST_F(QueryTest, CircleCast) {
    // The distance is how far the centre travels. With radius 1 it stops at x = 3, while the
    // contact point is on the box face at 4.
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 1.0f, {1, 0}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, a);
    EXPECT_NEAR(hit.distance, 3.0f, 0.01f);
    EXPECT_NEAR(hit.centroid.x, 3.0f, 0.01f);
    EXPECT_NEAR(hit.point.x, 4.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);

    // Starting against the boxes: they are not hit, the wall behind them is.
    hit = Physics2D::CircleCast({3.5f, 0}, 1.0f, {1, 0}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, edge);
    EXPECT_NEAR(hit.centroid.x, 9.0f, 0.02f);

    // Passing beside the boxes with a hair of room: only the wall.
    hit = Physics2D::CircleCast({0, 1.6f}, 0.5f, {1, 0}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, edge);
    // The centre needs 3 m to touch the boxes, so a range of 2.9 ends before contact.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 1.0f, {1, 0}, 2.9f, kAllLayers));
}

TEST_F(PhysicsTest, DepthRayAlongZ) {
    // A rock behind the play plane (z 5 to 7), a wall outline at z 2, and a box on another layer.
    SceneObject* rock = Box("Rock", {0, 0}, {4, 4});
    rock->transform.SetPosition({0, 0, 5});
    rock->layer = 8;
    // The range is relative to the object's own z: 0 to 2 on an object at z = 5 covers 5 to 7.
    rock->GetComponent<Collider2D>()->SetDepthRange({0, 2});
    SceneObject* outline = world.CreateObject("Outline");
    outline->transform.SetPosition({20, 0, 2});
    outline->layer = 8;
    // Only four corner points are given, and the area they enclose counts as solid for a ray along
    // z. It spans x = 18 to 22, so 20.5 is inside and 23 is outside.
    outline->AddComponent<ChainCollider2D>()->SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    SceneObject* other = Box("Other", {0, 0}, {1, 1});
    // Lies in front of the rock on the same line, but the mask of 1 << 8 in the table leaves it
    // out.
    other->transform.SetPosition({0, 0, 1});
    Step();

    // The dir field is the sign of travel along z. Looking back from z = 8, the rock's far side at
    // 7 is 1 away; starting at z = 6, inside its depth, gives no hit.
    struct Case {
        const char* what;
        Vector3 origin;
        float dir, distance;
        const char* expect;
        float expectDistance;
    } cases[] = {
        {"wall behind the player", {0, 0, 0}, 1, Physics2D::kInfinity, "Rock", 5},
        {"too short", {0, 0, 0}, 1, 4, nullptr, 0},
        {"starting inside the rock's depth", {0, 0, 6}, 1, Physics2D::kInfinity, nullptr, 0},
        {"looking back at it", {0, 0, 8}, -1, Physics2D::kInfinity, "Rock", 1},
        {"beside the rock", {3, 0, 0}, 1, Physics2D::kInfinity, nullptr, 0},
        {"inside a closed outline", {20.5f, 1, 0}, 1, Physics2D::kInfinity, "Outline", 2},
        {"outside the outline", {23, 0, 0}, 1, Physics2D::kInfinity, nullptr, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHitDepth hit = Physics2D::RaycastDepth(c.origin, c.dir, c.distance, 1 << 8);
        if (!c.expect) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.expectDistance, 1e-4f);
    }
    EXPECT_EQ(Physics2D::RaycastDepth({0, 0, 0}, 1, Physics2D::kInfinity, kAllLayers).collider->name(),
              "Other")
        << "the nearer box on another layer, when the mask takes it";
}

// Feeds NaN or infinity into one call at a time. Afterwards at least one error must be logged and
// the body's state and the gravity must still be finite.
TEST_F(PhysicsTest, NonFiniteInputsAreRefusedWithAnError) {
    SceneObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Step();
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"AddForce",
         [&] {
             rb->AddForce({nan, 0});
         }},
        {"impulse",
         [&] {
             rb->AddForce({0, inf}, ForceMode2D::Impulse);
         }},
        {"AddForceAtPosition",
         [&] {
             rb->AddForceAtPosition({1, 0}, {nan, nan});
         }},
        {"AddTorque", [&] { rb->AddTorque(inf); }},
        {"velocity",
         [&] {
             rb->SetVelocity({inf, 0});
         }},
        {"angular velocity", [&] { rb->SetAngularVelocity(nan); }},
        {"position",
         [&] {
             rb->SetPosition({nan, 0});
         }},
        {"MovePosition",
         [&] {
             rb->MovePosition({0, inf});
         }},
        {"mass", [&] { rb->SetMass(nan); }},
        {"transform",
         [&] {
             ball->transform.SetPosition({nan, 0, 0});
         }},
        {"gravity",
         [&] {
             physics().SetGravity({0, nan});
         }},
        {"raycast",
         [&] {
             EXPECT_FALSE(Physics2D::Raycast({nan, 0}, {1, 0}));
         }},
        {"linecast",
         [&] {
             EXPECT_FALSE(Physics2D::Linecast({0, 0}, {inf, 0}));
         }},
        {"overlap",
         [&] {
             EXPECT_EQ(Physics2D::OverlapCircle({0, nan}, 1), nullptr);
         }},
        {"circle radius",
         [&] {
             EXPECT_FALSE(Physics2D::CircleCast({0, 0}, nan, {1, 0}));
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture per case, so an error from an earlier case cannot satisfy the count.
        LogCapture log;
        c.act();
        // Gives a bad value that was stored for later, such as a force or a move target, the
        // chance to reach the body before the checks.
        Step();
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(rb->position().IsFinite());
        EXPECT_TRUE(rb->velocity().IsFinite());
        EXPECT_TRUE(std::isfinite(rb->rotation()));
        EXPECT_TRUE(physics().gravity().IsFinite());
        // Brings the ball back to the origin and lets a step take that up before the next case.
        ball->transform.SetPosition({0, 0, 0});
        Step();
    }
}

TEST_F(PhysicsTest, DegenerateShapesAreRefusedNotPassedOn) {
    // Created before the shapes, so it also catches errors logged while the points and the radius
    // are being set.
    LogCapture log;
    SceneObject* o = world.CreateObject("Flat");
    auto* p = o->AddComponent<PolygonCollider2D>();
    p->SetPoints({{0, 0}, {1, 0}, {2, 0}});  // collinear
    auto* e = o->AddComponent<EdgeCollider2D>();
    e->SetPoints({{0, 0}, {0, 0}});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(-1);
    // A zero scale flattens the box, which is otherwise left at its defaults. The other three
    // colliders have bad input of their own.
    o->transform.SetLocalScale({0, 0, 1});
    auto* b = o->AddComponent<BoxCollider2D>();
    Step();
    EXPECT_FALSE(p->IsSimulated());
    EXPECT_FALSE(e->IsSimulated());
    EXPECT_FALSE(c->IsSimulated());
    EXPECT_FALSE(b->IsSimulated()) << "a box squashed to nothing by its scale";
    EXPECT_GE(log.Count(LogLevel::Error), 4);
    // Only the box is checked again, because the scale was its only problem. It must recover
    // without its size being set again.
    o->transform.SetLocalScale({1, 1, 1});
    Step();
    EXPECT_TRUE(b->IsSimulated()) << "and back once the scale allows";
}

TEST(PolygonTriangulation, ConcaveOutlinesBecomeTrianglesOfTheSameArea) {
    std::vector<Vector2> outline{
        {0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};  // a notched square, clockwise-agnostic
    // The second pass uses the reversed outline, so both winding directions are covered and must
    // give the same result.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Vector2> tris;
        ASSERT_TRUE(PolygonCollider2D::Triangulate(outline, tris));
        // An outline of 5 corners splits into 5 - 2 = 3 triangles, stored as 9 consecutive points.
        ASSERT_EQ(tris.size(), 9u);
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
            // Half the cross product of two sides is the signed area. It is positive only for
            // counter-clockwise corners, so the check below also fixes the winding of the output.
            float t = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
            EXPECT_GT(t, 0.0f);
            area += t;
        }
        // The 4 by 4 square has an area of 16, and the notch takes away a triangle of base 4 and
        // height 3, which is 6. Overlapping or missing triangles would change the sum.
        EXPECT_NEAR(area, 10.0f, 1e-4f);
        std::reverse(outline.begin(), outline.end());
    }
}

}  // namespace
