#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/CreatureSenses.h"
#include "game/InGame/AI/CreatureSteering.h"
#include "tests/support/Sandbox.h"

using namespace engine;
using Deeplume::AI::CreaturePursuit;
using Deeplume::AI::CreatureSenses;
using Deeplume::AI::CreatureSteering;
using Deeplume::AI::PursuitInput;
using Deeplume::AI::StuckCounter;
using Deeplume::AI::TiltLimits;

namespace {

constexpr int kWalls = 1 << 8;
constexpr int kBlockers = 1 << 17;

// An empty world with static boxes where the test puts them.
class CreatureMechanisms : public testsupport::Sandbox {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        Random::InitState(3);
    }
    void TearDown() override { world.reset(); }
    SceneObject* Box(Vector2 center, Vector2 size, int layer = 8) {
        SceneObject* o = world->CreateObject("Box");
        o->layer = layer;
        o->transform.SetPosition({center.x, center.y, 0.0f});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        Physics2D::Get().SyncTransforms();
        return o;
    }
    SceneObject* Point(Vector3 at) {
        SceneObject* o = world->CreateObject("Target");
        o->transform.SetPosition(at);
        return o;
    }
    std::unique_ptr<World> world;
};

TEST_F(CreatureMechanisms, ClosestTargetKeepsTheFirstOfEqualsAndSkipsMissingAndExcluded) {
    SceneObject* a = Point({2, 0, 0});
    SceneObject* b = Point({0, 2, 0});  // as far as a
    SceneObject* c = Point({0, 0, 3});  // depth counts: farther than both
    SceneObject* gone = Point({0.5f, 0, 0});
    std::vector<Ref<SceneObject>> list{Ref<SceneObject>(gone), Ref<SceneObject>(a), Ref<SceneObject>(b),
                                       Ref<SceneObject>(c)};
    world->DestroyImmediate(gone);
    struct Case {
        std::vector<Ref<SceneObject>> targets;
        const SceneObject* skip;
        SceneObject* expected;
    } cases[] = {
        {list, nullptr, a},     {{Ref<SceneObject>(b), Ref<SceneObject>(a)}, nullptr, b},
        {list, a, b},           {{Ref<SceneObject>(c)}, nullptr, c},
        {{}, nullptr, nullptr},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CreatureSenses::ClosestTarget(k.targets, Vector3{0, 0, 0}, k.skip), k.expected);
}

// Two walls leave a gap of 1 around y = 0: a sight line through it is clear only for a body that fits.
TEST_F(CreatureMechanisms, WallTestThroughAGapDependsOnTheBodyWidth) {
    Box({0, 2.5f}, {1, 4});   // from y 0.5 up
    Box({0, -2.5f}, {1, 4});  // from y -0.5 down
    struct Case {
        float radius;
        Vector3 to;
        bool blocked;
    } cases[] = {
        {0.3f, {3, 0, 0}, false},  // fits through
        {0.6f, {3, 0, 0}, true},   // wider than the gap
        {0.3f, {3, 3, 0}, true},   // the line itself runs into a wall
        {0.0f, {3, 0.45f, 0}, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CreatureSenses::FatLineCast2D({-3, 0, 0}, k.to, kWalls, k.radius), k.blocked)
            << k.radius << " to " << k.to.x << "," << k.to.y;
    EXPECT_FALSE(CreatureSenses::FatLineCast2D({-3, 0, 0}, {3, 0, 0}, kBlockers, 0.6f)) << "other layers";
}

// The side rays lie across the way the creature wants to go, not across the probed direction.
TEST_F(CreatureMechanisms, SideRaysCatchAWallBesideTheStraightRay) {
    Box({1.0f, 0.6f}, {0.4f, 0.4f});  // up and ahead, off the straight ray
    struct Case {
        Vector2 direction, targetDirection;
        float radius;
        bool hit;
    } cases[] = {
        {{1, 0}, {1, 0}, 0.5f, true},     // the upper side ray runs into it
        {{1, 0}, {1, 0}, 0.2f, false},    // a thin body passes under
        {{1, 0}, {0, 1}, 0.5f, false},    // offsets along x: both side rays stay at y 0
        {{-1, 0}, {-1, 0}, 0.5f, false},  // the other way
    };
    for (const auto& k : cases)
        EXPECT_EQ(CreatureSenses::FatRaycast({0, 0}, k.direction, k.targetDirection, kWalls, k.radius, 1.5f),
                  k.hit)
            << k.direction.x << " " << k.targetDirection.y << " " << k.radius;
}

TEST_F(CreatureMechanisms, WanderDirectionAvoidsWallsAndReportsBoxedIn) {
    Box({1.2f, 0}, {0.4f, 10});  // a wall to the right
    for (int i = 0; i < 20; ++i) {
        Vector2 dir;
        ASSERT_TRUE(CreatureSenses::PickWanderDirection({0, 0}, dir, kWalls, 0.1f, 1.5f));
        EXPECT_NEAR(dir.Magnitude(), 1.0f, 1e-4f);
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, dir, 1.5f, kWalls)) << dir.x << "," << dir.y;
    }
    Box({-1.2f, 0}, {0.4f, 10});
    Box({0, 1.2f}, {10, 0.4f});
    Box({0, -1.2f}, {10, 0.4f});
    Vector2 kept{0.25f, 0.5f};
    EXPECT_FALSE(CreatureSenses::PickWanderDirection({0, 0}, kept, kWalls, 0.1f, 1.5f));
    EXPECT_EQ(kept, (Vector2{0.25f, 0.5f})) << "boxed in: the direction is left alone";
}

// A block stands between the creature at the origin and the player as the player swims round it.
TEST_F(CreatureMechanisms, PursuitFollowsBreadcrumbsRoundACorner) {
    Box({5, 3.5f}, {6, 5});  // x 2..8, y 1..6
    std::vector<Vector2> nodes;
    Vector2 dir;
    PursuitInput in;
    in.targetIsPlayer = true;
    in.prioritizePlayer = true;
    in.obstacleLayers = kWalls;
    in.blockerLayers = kBlockers;
    in.fishBlockerLayer = kBlockers;
    in.castRadius = 0.2f;
    auto step = [&](Vector2 creature, Vector2 target) {
        in.position = {creature.x, creature.y, 0};
        in.targetPosition = {target.x, target.y, 0};
        return CreaturePursuit::FindPath(in, nodes, dir);
    };
    ASSERT_TRUE(step({0, 0}, {9, 0}));
    EXPECT_TRUE(nodes.empty()) << "in sight: straight at it";
    EXPECT_EQ(dir, (Vector2{9, 0}));
    ASSERT_TRUE(step({0, 0}, {9, 3}));
    ASSERT_EQ(nodes.size(), 1u) << "out of sight: the first crumb is where it went";
    EXPECT_EQ(nodes[0], (Vector2{9, 3}));
    ASSERT_TRUE(step({0, 0}, {9, 8}));
    EXPECT_EQ(nodes.size(), 1u) << "the crumb still sees the player";
    ASSERT_TRUE(step({0, 0}, {4, 8}));
    ASSERT_EQ(nodes.size(), 2u) << "the crumb lost sight of it: a new one";
    EXPECT_EQ(nodes[1], (Vector2{4, 8}));
    EXPECT_EQ(dir, (Vector2{9, 3})) << "heads for the first crumb";
    ASSERT_TRUE(step({8.6f, 2.2f}, {4, 8}));
    ASSERT_EQ(nodes.size(), 1u) << "a crumb within reach is dropped";
    EXPECT_EQ(nodes[0], (Vector2{4, 8}));
    ASSERT_TRUE(step({9, 9}, {4, 8}));
    EXPECT_TRUE(nodes.empty()) << "in sight again: the crumbs go";
    EXPECT_EQ(dir, (Vector2{-5, -1}));
}

TEST_F(CreatureMechanisms, PursuitEndsAtBlockersAndAtCreaturesOutOfSight) {
    Box({5, 3.5f}, {6, 5});
    Box({-3, 0}, {0.2f, 4}, 17);  // a blocker to the left
    std::vector<Vector2> nodes{{1, 1}};
    Vector2 dir{7, 7};
    PursuitInput in;
    in.obstacleLayers = kWalls;
    in.blockerLayers = kBlockers;
    in.fishBlockerLayer = kBlockers;
    in.castRadius = 0.2f;
    in.position = {0, 0, 0};
    in.targetPosition = {9, 3, 0};  // hidden by the block
    EXPECT_FALSE(CreaturePursuit::FindPath(in, nodes, dir)) << "another creature out of sight";
    EXPECT_EQ(dir, (Vector2{7, 7}));
    in.targetIsPlayer = true;
    in.targetPosition = {-6, 0, 0};  // in sight, beyond the blocker
    EXPECT_FALSE(CreaturePursuit::FindPath(in, nodes, dir));
    EXPECT_TRUE(nodes.empty());
}

TEST_F(CreatureMechanisms, EscapeHeadsAwayOrTakesAFreeProbeOrStops) {
    CreaturePursuit::EscapeInput in;
    in.position = {0, 0};
    in.predatorPosition = {-2, 0};
    in.obstacleLayers = kWalls;
    in.predatorLayers = 0;
    in.castRadius = 0.3f;
    in.probeLength = 1.5f;
    Vector2 dir, safe;
    std::vector<Vector2> candidates;
    EXPECT_EQ(CreaturePursuit::EscapeStep(in, dir, safe, candidates),
              CreaturePursuit::EscapeOutcome::Straight);
    EXPECT_EQ(dir, (Vector2{1, 0}));

    // A wall above-ahead catches a side ray only: the straight way is listed twice with the free probes.
    Box({1.0f, 0.45f}, {0.3f, 0.3f});
    EXPECT_EQ(CreaturePursuit::EscapeStep(in, dir, safe, candidates), CreaturePursuit::EscapeOutcome::Detour);
    EXPECT_EQ(dir, safe);
    int straight = 0;
    for (Vector2 c : candidates) {
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, c, 1.5f, kWalls));
        if (std::fabs(c.x - 1.0f) < 1e-4f) ++straight;
    }
    EXPECT_EQ(straight, 2);

    // Walled in on the far side: every probe from -90 to 90 degrees is blocked.
    Box({1.0f, 0}, {0.3f, 6});
    Box({0, 1.0f}, {6, 0.3f});
    Box({0, -1.0f}, {6, 0.3f});
    EXPECT_EQ(CreaturePursuit::EscapeStep(in, dir, safe, candidates),
              CreaturePursuit::EscapeOutcome::Cornered);
    EXPECT_TRUE(candidates.empty());
}

TEST(CreatureSteeringTest, StuckCounterActsAfterItsLimitOfSlowTicksInARow) {
    struct Case {
        std::vector<float> speeds;
        int limit;
        bool stuck;
    } cases[] = {
        {std::vector<float>(20, 0.05f), 20, false},
        {std::vector<float>(21, 0.05f), 20, true},
        {[] {
             auto v = std::vector<float>(21, 0.0f);
             v[10] = 0.5f;
             return v;
         }(),
         20, false},                                // reset midway
        {std::vector<float>(21, 0.1f), 20, false},  // 0.1 is not slow
    };
    for (const auto& k : cases) {
        StuckCounter counter;
        bool stuck = false;
        for (float s : k.speeds) stuck = counter.Tick(s, k.limit);
        EXPECT_EQ(stuck, k.stuck) << k.speeds.size();
    }
}

TEST(CreatureSteeringTest, TiltDeadBandsKeepOrFlipTheSign) {
    TiltLimits limits{10.0f, 10.0f, 40.0f, 1.0f, true};
    struct Case {
        Vector2 direction;
        Vector3 tilt;
    } cases[] = {
        {{0.1f, 1.0f}, {-10.0f, -10.0f, 0}},  // x tilt +1 flips to -10; y tilt -4 keeps its sign: -10
        {{-0.1f, -1.0f}, {10.0f, 10.0f, 0}},
        {{1.0f, 0.0f}, {-10.0f, -40.0f, 0}},  // no vertical part: counts as positive, becomes -10
    };
    for (const auto& k : cases) {
        Vector3 t = CreatureSteering::TiltTarget(k.direction, 0.0f, limits);
        EXPECT_NEAR(t.x, k.tilt.x, 1e-4f) << k.direction.x << "," << k.direction.y;
        EXPECT_NEAR(t.y, k.tilt.y, 1e-4f) << k.direction.x << "," << k.direction.y;
    }
    EXPECT_NEAR(CreatureSteering::TiltTarget({1, 0}, 2.0f, {0, 0, 40, 0, false}).y, -80.0f, 1e-4f)
        << "speed adds";
}

TEST(CreatureSteeringTest, SmoothingStaysFiniteAndNormalised) {
    Vector2 velocity;
    Vector2 d = CreatureSteering::SmoothDirection({1, 0}, {0, 1}, velocity, 0.1f, 0.02f);
    EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-4f);
    Vector2 zeroVelocity;
    Vector2 still = CreatureSteering::SmoothDirection({}, {}, zeroVelocity, 0.0f, 0.02f);
    EXPECT_TRUE(still.IsFinite());
    Vector2 v;
    Vector2 unchanged = CreatureSteering::SmoothDamp({1, 2}, {5, 5}, v, 0.1f, 10.0f, 0.0f);
    EXPECT_EQ(unchanged, (Vector2{1, 2}));
    Vector2 capped = CreatureSteering::SmoothDamp({0, 0}, {1000, 0}, v, 1.0f, 10.0f, 0.02f);
    EXPECT_LT(capped.x, 1.0f) << "the change is capped by the maximum speed";
}

}  // namespace
