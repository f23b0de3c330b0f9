/*
 * Checks how a water current pushes bodies in its zone, how a lodged object chokes it, and how a
 * constant force follows its reference. Bodies are placed in or around the trigger zone, a few
 * frames run and their velocities are compared. Because a body keeps its speed after the push
 * ends, the tests for leaving the zone look at the velocity gained since a fresh reading, not at
 * the velocity itself.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/Misc/ConstantForce2D.h"
#include "game/InGame/Misc/WaterCurrent.h"

using namespace engine;

namespace {

class CurrentTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Far from the origin, so that the player is not one of the bodies in the stream.
        MovePlayer({100, 100, 0});
    }
    // A current whose mouth is at the origin, flowing up through a zone 4 m wide and 10 m long, centred
    // on the mouth so that bodies can lie behind it too.
    WaterCurrent* MakeCurrent(float force, bool withEmitter = false) {
        SceneObject* o = MakeInactive("Current");
        o->layer = 2;
        auto* box = o->AddComponent<BoxCollider2D>();
        // Centred on the mouth, the zone reaches from y = -5 to 5 and x = -2 to 2.
        box->SetSize({4, 10});
        box->SetIsTrigger(true);
        auto* c = o->AddComponent<WaterCurrent>();
        c->streamForce = force;
        // Only a current with an emitter looks for obstructions here, since choking works through
        // the emission rate.
        if (withEmitter) {
            SceneObject* flow = world->CreateObject("Flow", &o->transform);
            auto* ps = flow->AddComponent<ParticleSystem>();
            ps->rateOverTime = 12.0f;
            c->streamParticles = ps;
            c->checkObstruction = true;
        }
        o->SetActive(true);
        return c;
    }
    // The velocity a body gains over one physics step.
    static float Gain(const Rigidbody2D& body, Vector2 before, Vector2 along) {
        // With `along` of length 1 this keeps the gain in that direction and drops any motion
        // across it.
        return Vector2::Dot(body.velocity() - before, along);
    }
};

TEST_F(CurrentTest, CarriesBodiesInFrontAlongItAndDrawsBodiesBehindToItsMouth) {
    MakeCurrent(2.0f);
    // Both bodies stand 1.5 to the right of the mouth. In front that offset must make no
    // difference; behind, it shows as a pull to the left as well as up.
    Rigidbody2D* ahead = MakeBody("Ahead", {1.5f, 3, 0});
    Rigidbody2D* behind = MakeBody("Behind", {1.5f, -3, 0});
    Frames(6);
    EXPECT_GT(ahead->velocity().y, 0.0f);
    EXPECT_NEAR(ahead->velocity().x, 0.0f, 1e-4f) << "straight along the stream";
    EXPECT_LT(behind->velocity().x, 0.0f) << "drawn toward the mouth";
    EXPECT_GT(behind->velocity().y, 0.0f);
}

TEST_F(CurrentTest, ABodyExactlyAtTheMouthIsNotPulled) {
    MakeCurrent(2.0f);
    // The direction from here to the mouth has no length, so the body must be left alone and its
    // velocity stay exactly zero.
    Rigidbody2D* body = MakeBody("AtMouth", {0, 0, 0});
    Frames(6);
    EXPECT_EQ(body->velocity(), Vector2{});
}

TEST_F(CurrentTest, ANonPositiveForceBecomesOne) {
    // Zero is replaced on enabling, and the force in use has to start from the replaced value, not
    // from the zero.
    WaterCurrent* c = MakeCurrent(0.0f);
    EXPECT_FLOAT_EQ(c->streamForce, 1.0f);
    EXPECT_FLOAT_EQ(c->curStreamForce, 1.0f);
}

TEST_F(CurrentTest, PushesABodyOnceHoweverManyOfItsCollidersAreInsideUntilTheLastLeaves) {
    MakeCurrent(2.0f);
    Rigidbody2D* single = MakeBody("Single", {-1, 2, 0});
    Rigidbody2D* twin = MakeBody("Twin", {1, 2, 0});
    // Together with the collider in the child object below, this makes three inside the zone on
    // one body.
    twin->gameObject().AddComponent<CircleCollider2D>()->SetOffset({0, 0.2f});
    SceneObject* tail = world->CreateObject("Tail", &twin->transform());
    tail->transform.SetLocalPosition({0, -0.5f, 0});
    tail->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Frames(5);
    // Compares mass times velocity, so the result holds even if the extra colliders make the twin
    // heavier. A push for each collider would give it about three times as much.
    EXPECT_NEAR(twin->velocity().y * twin->mass(), single->velocity().y * single->mass(), 1e-3f)
        << "the same push for a body of three colliders";

    // One collider out: the body is still carried.
    tail->SetActive(false);
    Vector2 before = twin->velocity();
    Frames(3);
    EXPECT_GT(Gain(*twin, before, {0, 1}), 0.0f);

    // Every collider out: no more push.
    Place(*twin, {20, 2});
    // These frames let the zone notice that the body has left; the reading is taken after them, so
    // a last push is not counted.
    Frames(2);
    before = twin->velocity();
    Frames(3);
    EXPECT_NEAR(Gain(*twin, before, {0, 1}), 0.0f, 1e-5f);
}

TEST_F(CurrentTest, AnEmptiedZoneStopsPushing) {
    WaterCurrent* c = MakeCurrent(2.0f);
    Rigidbody2D* body = MakeBody("Swimmer", {0, 2, 0});
    Frames(3);
    EXPECT_TRUE(c->triggered);
    Place(*body, {30, 0});
    Frames(2);
    EXPECT_FALSE(c->triggered);
    // The body must also be gone from the list, not merely skipped while the flag is off.
    EXPECT_TRUE(c->creaturesInStream.empty());
}

TEST_F(CurrentTest, ALodgedBoulderChokesTheStreamAsItsEmissionRunsDownAndItsRemovalFreesItAtOnce) {
    WaterCurrent* c = MakeCurrent(2.0f, true);
    Frames(2);
    SceneObject* boulder = MakeObject("Boulder", {0, 0, 0});
    boulder->layer = 10;
    // Sits right on the mouth, where it blocks the stream.
    boulder->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
    // Rate 12 runs down by 3 a check: 9, 6, 3, and the fourth check stops the stream.
    struct Step {
        float rate;
        float force;
    } steps[] = {{9, 2}, {6, 2}, {3, 2}, {3, 0}};
    // Each 0.3 s wait takes in one check. The force stays full while the rate falls and drops to 0
    // only at the fourth check, which switches the emission off and leaves the rate at 3.
    for (const Step& s : steps) {
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(c->StreamRate(), s.rate);
        EXPECT_FLOAT_EQ(c->curStreamForce, s.force) << "at rate " << s.rate;
    }
    EXPECT_FALSE(c->streamParticles->emissionEnabled);
    // Removing the block brings back force and emission at the next check, while the rate climbs
    // from 3 to 4: up by 1, where it went down by 3.
    world->Destroy(boulder);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(c->curStreamForce, 2.0f) << "the full push at the next check";
    EXPECT_TRUE(c->streamParticles->emissionEnabled);
    EXPECT_FLOAT_EQ(c->StreamRate(), 4.0f) << "the visible stream recovers slowly";
}

TEST_F(CurrentTest, AConstantForcePushesAgainstItsReferenceRightWhileAwake) {
    SceneObject* reference = MakeObject("Reference");
    reference->transform.SetEulerAngles({0, 0, 90});  // right points up: the push points down
    Rigidbody2D* body = MakeBody("Pushed", {0, 0, 0});
    // Off until reference and force are set, so that the first push already points the right way.
    body->gameObject().SetActive(false);
    auto* f = body->gameObject().AddComponent<ConstantForce2D>();
    f->reference = reference;
    f->force = 3.0f;
    body->gameObject().SetActive(true);
    Frames(6);
    EXPECT_LT(body->velocity().y, 0.0f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

}  // namespace
