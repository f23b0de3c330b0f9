/*
 * Checks 2D physics through its components: fixed stepping, the tie between transform and body,
 * body types, forces, joints and building from JSON. Tests create bodies in the fixture's world,
 * step it, and compare transforms, body state or overlap queries with numbers worked out by hand.
 * Some move the transform and read the body, others move the body and read the transform.
 * MaskHolder serves the last test, which reads layer masks from content.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using namespace phystest;

namespace {

TEST_F(PhysicsTest, StepsFollowTheFrameAndStopAtTimeScaleZero) {
    SceneObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    world.Step(0.1f);  // five fixed steps of 0.02
    EXPECT_NEAR(ball->transform.Position().x, 0.1f, 1e-4f);
    // At time scale 0 the frame adds no fixed steps, so the count stays at the first frame's 0.1 /
    // 0.02 = 5.
    world.time.timeScale = 0.0f;
    world.Step(0.1f);
    EXPECT_NEAR(ball->transform.Position().x, 0.1f, 1e-6f);
    EXPECT_EQ(physics().stepCount(), 5u);
}

TEST_F(PhysicsTest, TransformsAndBodiesStayInStepKeepingZ) {
    SceneObject* ball = Ball("Ball", {0, 0});
    ball->transform.SetPosition({0, 0, 3.5f});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(90);
    // Half a second at 0.02 a step: 2 m/s covers 1 m and 90 degrees a second turns by about 45.
    Step(25);
    Vector3 p = ball->transform.Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 3.5f) << "z is kept";
    EXPECT_NEAR(ball->transform.EulerAngles().z, 45.0f * 0.995f, 1.0f);  // angular damping 0.05
    EXPECT_NEAR(rb->rotation(), ball->transform.EulerAngles().z, 1e-2f);

    ball->transform.SetPosition({-4, 2, 3.5f});  // a teleport through the transform
    Step();
    // The teleport keeps the velocity, so one step carries x 2 * 0.02 = 0.04 beyond -4.
    EXPECT_NEAR(rb->position().x, -4.0f + 2.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 2.0f, 1e-4f);

    rb->SetPosition({7, 7});
    EXPECT_EQ(ball->transform.Position(), Vector3(7, 7, 3.5f))
        << "the body's own teleport moves the object at once";
}

TEST_F(PhysicsTest, BodyTypesSwitchAtRunTimeAndMassIsSetOutright) {
    physics().SetGravity({0, -10});
    SceneObject* ball = Ball("Ball", {0, 0}, 0.5f, RigidbodyType2D::Static);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Step(10);
    EXPECT_EQ(ball->transform.Position().y, 0.0f) << "static: in the egg";
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // Set to 0 before the next step, so the impulse alone moves the ball: 10 m/s over five steps
    // of 0.02 is 1 m.
    rb->SetGravityScale(0.0f);
    rb->SetMass(2.0f);
    rb->AddForce({20, 0}, ForceMode2D::Impulse);  // 10 m/s on 2 kg
    EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-4f);
    rb->SetDrag(0);
    Step(5);
    EXPECT_NEAR(ball->transform.Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(ball->transform.Position().y, 0.0f) << "gravity scale 0";
    EXPECT_TRUE(rb->IsAwake());
    rb->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb->velocity(), Vector2::zero());
    EXPECT_FALSE(rb->IsAwake());

    // Forces over a step: F = m a.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetVelocity({0, 0});
    // The mass of 2 is still in force after the two type switches: 4 / 2 * 0.02 = 0.04 m/s.
    rb->AddForce({4, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, 4.0f / 2.0f * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicMovePositionReachesTheTargetInOneStepAndPushes) {
    SceneObject* pusher = Ball("Pusher", {0, 0}, 0.5f, RigidbodyType2D::Kinematic);
    // Two radii of 0.5 leave a gap of 0.05 here; the 0.2 move closes it and would overlap by 0.15,
    // so the crate has to give way.
    SceneObject* crate = Ball("Crate", {1.05f, 0}, 0.5f);
    auto* rb = pusher->GetComponent<Rigidbody2D>();
    Step();
    rb->MovePosition({0.2f, 0});
    rb->MoveRotation(30);
    Step();
    EXPECT_NEAR(pusher->transform.Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-2f);
    EXPECT_EQ(rb->velocity(), Vector2::zero()) << "the move leaves no velocity behind";
    Step(3);
    EXPECT_GT(crate->transform.Position().x, 1.1f) << "what is in the way is pushed";
}

TEST_F(PhysicsTest, SimulatedOffHidesTheBody) {
    SceneObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Step();
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Queries see the switch at once: no step runs between the calls.
    rb->SetSimulated(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    rb->SetSimulated(true);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, JointsHoldWithinTheirLimits) {
    physics().SetGravity({0, -10});
    // A rod 4 m long hanging from a hinge at the world origin, limited to +-30 degrees, pushed hard.
    SceneObject* bob = world.CreateObject("Rod");
    bob->transform.SetPosition({0, -2, 0});
    bob->AddComponent<Rigidbody2D>();
    bob->AddComponent<BoxCollider2D>()->SetSize({0.2f, 4.0f});
    auto* hinge = bob->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 2});  // in the bob's frame: the world origin
    hinge->SetUseLimits(true);
    hinge->SetLimits(-30, 30);
    // Fast enough to reach the limit: the angle has to pass 25 degrees, which shows the stop was
    // tested, and stay within 31, which shows it held.
    bob->GetComponent<Rigidbody2D>()->SetVelocity({8, 0});
    float maxAngle = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        maxAngle = std::max(maxAngle, std::fabs(hinge->jointAngle()));
        // The rod's centre sits 2 m from the hinge, so a change in this distance means the anchor
        // has slipped.
        EXPECT_NEAR(bob->transform.Position().Magnitude(), 2.0f, 0.05f);
    }
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_LE(maxAngle, 31.0f);
    EXPECT_GT(maxAngle, 25.0f);

    // A rope between two bodies: never longer than its length, free to come closer.
    SceneObject* a = Ball("A", {10, 0}, 0.2f, RigidbodyType2D::Static);
    SceneObject* b = Ball("B", {10, -3}, 0.2f);
    auto* rope = b->AddComponent<DistanceJoint2D>();
    rope->SetMaxDistanceOnly(true);
    rope->SetConnectedBody(a->GetComponent<Rigidbody2D>());
    Step(100);
    // No length was set; it reads as the 3 m between the bodies at the start.
    EXPECT_NEAR(rope->distance(), 3.0f, 1e-4f);
    EXPECT_LE(Vector3::Distance(a->transform.Position(), b->transform.Position()), 3.02f);
    // Brings the bodies to 1 m apart. A fixed-length joint would push them back toward 3 m, while
    // this one has to leave them near.
    b->GetComponent<Rigidbody2D>()->SetPosition({10, -1});
    Step();
    EXPECT_LT(Vector3::Distance(a->transform.Position(), b->transform.Position()), 1.2f);

    a->SetActive(false);  // the connected body goes: the joint waits for it
    Step();
    EXPECT_FALSE(rope->IsConnected());
    a->SetActive(true);
    Step();
    EXPECT_TRUE(rope->IsConnected());
}

}  // namespace

namespace {

// A layer mask field as content writes it: an integer, or layer names.
struct MaskHolder : engine::Component {
    engine::LayerMask walls;
    engine::LayerMask prey;
    static void Reflect(engine::TypeBuilder<MaskHolder>& t) {
        t.Field("walls", &MaskHolder::walls).Field("prey", &MaskHolder::prey);
    }
};
TEST_COMPONENTS(MaskHolder);

TEST_F(PhysicsTest, ContentBuildsBodiesCollidersAndMasks) {
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Player", "layer": 9, "position": [1, 2, 0.5], "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "mass": 2.5, "drag": 3, "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 0.3, "offset": [0, 0.18], "isTrigger": true},
            {"type": "MaskHolder", "walls": 256, "prey": ["Player", "LifeformsBlocker"]}]}]})");
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(
        SceneLoader::Build(world, doc, "test.json", world.scenes().activeSceneHandle(), nullptr, roots));
    ASSERT_EQ(roots.size(), 1u);
    auto* rb = roots[0]->GetComponent<Rigidbody2D>();
    auto* circle = roots[0]->GetComponent<CircleCollider2D>();
    ASSERT_TRUE(rb && circle);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->drag(), 3.0f);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_TRUE(circle->isTrigger());
    // The centre is at y 2 + 0.18 = 2.18 and the top at 2.48, so 2.4 is inside; without the offset
    // the top would be 2.3 and the point would miss. The mask 1 << 9 picks the object's layer, 9.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2.4f}, 1 << 9), circle) << "offset and radius from the file";
    auto* masks = roots[0]->GetComponent<MaskHolder>();
    EXPECT_EQ(masks->walls.value, 256);
    // Names become bits joined by or: 512 is bit 9 and 131072 is bit 17. The integer 256 above is
    // taken as a finished mask, not as a layer number.
    EXPECT_EQ(masks->prey.value, 512 | 131072);

    LogCapture log;
    nlohmann::json bad = nlohmann::json::parse(
        R"({"objects": [{"name": "X", "components": [{"type": "MaskHolder", "prey": ["NoSuchLayer"]}]}]})");
    roots.clear();
    EXPECT_FALSE(
        SceneLoader::Build(world, bad, "bad.json", world.scenes().activeSceneHandle(), nullptr, roots));
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

}  // namespace
