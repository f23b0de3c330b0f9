/*
 * Simulates a small hanging chain with BoneDynamics in fixed steps of 1/60 s and checks where its
 * bones end up. One test follows the chain through a small move, the return to rest and a long
 * jump; the other switches the simulation off and on by distance to a reference object.
 */
#include <gtest/gtest.h>

#include "engine/anim/BoneDynamics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// The bones hang straight down, one unit apart, so at rest the tip is 2 below the root.
struct Chain : ::testing::Test {
    World world;
    SceneObject* root = world.CreateObject("Tail");
    SceneObject* b1 = world.CreateObject("B1", &root->transform);
    SceneObject* b2 = world.CreateObject("B2", &b1->transform);
    BoneDynamics* bones = nullptr;
    void SetUp() override {
        b1->transform.SetLocalPosition({0, -1, 0});
        b2->transform.SetLocalPosition({0, -1, 0});
        // The settings are made while the root is inactive and are in place when the component
        // becomes active.
        root->SetActive(false);
        bones = root->AddComponent<BoneDynamics>();
        bones->damping = 0.2f;
        bones->elasticity = 0.05f;
        bones->stiffness = 0.0f;
        root->SetActive(true);
    }
};
}  // namespace

// A rigid chain would put the tip at x = 0.5 at once; staying below 0.45 proves the lag, while
// both segments keep length 1. The 600 steps then give it 10 s to settle.
TEST_F(Chain, LagsBehindMotionKeepsLengthsAndSettles) {
    ASSERT_EQ(bones->particleCount(), 3);
    root->transform.SetPosition({0.5f, 0, 0});
    bones->Step(1.0f / 60.0f);
    Vector3 tip = b2->transform.Position();
    EXPECT_LT(tip.x, 0.45f) << "the tip trails behind the moved root";
    EXPECT_GT(tip.y, -2.0f) << "and swings up a little";
    EXPECT_NEAR(Vector3::Distance(b1->transform.Position(), root->transform.Position()), 1.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(tip, b1->transform.Position()), 1.0f, 1e-3f);
    for (int i = 0; i < 600; ++i) bones->Step(1.0f / 60.0f);
    EXPECT_NEAR(b2->transform.Position().x, 0.5f, 0.02f) << "springs back to hang at rest";
    EXPECT_NEAR(b2->transform.Position().y, -2.0f, 0.02f);

    // This jump of 29.5 units is far longer than the chain, and no lag is left after a single
    // step.
    root->transform.SetPosition({30, 0, 0});
    bones->Step(1.0f / 60.0f);
    EXPECT_NEAR(b2->transform.Position().x, 30.0f, 1e-3f) << "a teleport carries the chain along";
}

// The root is first 48 units from the player, beyond the limit of 5, then only 1 unit away.
TEST_F(Chain, RestsWhileTheReferenceObjectIsFar) {
    SceneObject* player = world.CreateObject("Player");
    bones->SetReferenceObject(player);
    bones->distantDisable = true;
    bones->distanceToObject = 5.0f;
    player->transform.SetPosition({50, 0, 0});
    root->transform.SetPosition({2, 0, 0});
    bones->Step(1.0f / 60.0f);
    EXPECT_FALSE(bones->isSimulating());
    EXPECT_NEAR(b2->transform.Position().x, 2.0f, 1e-4f) << "far away, the chain just follows rigidly";
    player->transform.SetPosition({3, 0, 0});
    bones->Step(1.0f / 60.0f);
    EXPECT_TRUE(bones->isSimulating());
    EXPECT_NEAR(b2->transform.Position().x, 2.0f, 1e-4f) << "wakes up at rest, without a jerk";
    // A small move lags again, which shows that the simulation really resumed.
    root->transform.SetPosition({2.5f, 0, 0});
    bones->Step(1.0f / 60.0f);
    EXPECT_LT(b2->transform.Position().x, 2.45f);
}
