/*
 * Checks the small helpers of UTools: flat distance, strict number parsing, interval lookup,
 * shuffling, transform setters and the particle switch. The helpers are independent, so each test
 * stands alone and builds a world only where transforms or particles are involved. The shuffle
 * tests seed the engine's shared random generator first, which makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/Services/Tools/UTools.h"

using engine::Vector2;
using engine::Vector3;

TEST(UTools, GetSqrDistXYIgnoresDepth) {
    // 3 squared plus 4 squared is 25; counting the depth difference of 10 would give 125.
    EXPECT_FLOAT_EQ(UTools::GetSqrDistXY({0, 0, 5}, {3, 4, -5}), 25.0f);
    EXPECT_FLOAT_EQ(UTools::GetSqrDistXY({-1, 2, 0}, {-1, 2, 100}), 0.0f);
}

TEST(UTools, ParseFastReadsDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // Empty text counts as 0 and leading zeros are accepted, but the length limit applies whatever
    // the value: eleven digits are refused even when they spell 1.
    const Case cases[] = {
        {"27", 27},
        {"", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", std::nullopt},   // one past int: refused, not wrapped
        {"00000000001", std::nullopt},  // longer than ten digits
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1a", std::nullopt},
        {" 1", std::nullopt},
        {"U12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UTools::TryParseFast(c.text), c.expected) << '"' << c.text << '"';
}

TEST(UTools, ParseFastLogsARefusedTextAndGivesMinusOne) {
    engine::LogCapture log;
    EXPECT_EQ(UTools::ParseFast("12"), 12);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Signs are refused, so -1 can never be the value of an accepted text and is free to mean
    // failure.
    EXPECT_EQ(UTools::ParseFast("99999999999999"), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("99999999999999"));
}

TEST(UTools, IsBetweenUsesClosedIntervals) {
    // Both ends of an interval belong to it, while 1.5 falls in the gap between the two; an empty
    // list contains nothing.
    const std::vector<Vector2> intervals{{0, 1}, {2, 3}};
    struct Case {
        float value;
        bool expected;
    };
    const Case cases[] = {{2, true},     {3, true},       {0, true},     {1, true},
                          {1.5f, false}, {-0.01f, false}, {3.01f, false}};
    for (const auto& c : cases) EXPECT_EQ(UTools::IsBetween(c.value, intervals), c.expected) << c.value;
    EXPECT_FALSE(UTools::IsBetween(0.0f, {}));
}

TEST(UTools, ShuffleIsASeededPermutation) {
    const std::vector<int> original{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    engine::Random::InitState(42);
    std::vector<int> a = original;
    UTools::Shuffle(a);
    // Going back to the same seed replays the same draws, so both copies must end in the same
    // order.
    engine::Random::InitState(42);
    std::vector<int> b = original;
    UTools::Shuffle(b);
    EXPECT_EQ(a, b);
    // This holds for the order that seed 42 yields; a shuffle may in principle return its input
    // unchanged.
    EXPECT_NE(a, original);
    // Sorting back to the original proves that no item was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);

    std::vector<Vector3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    UTools::Shuffle(points);
    float sum = 0;
    for (auto& p : points) sum += p.x;
    EXPECT_FLOAT_EQ(sum, 6.0f);

    // Lists of one item and of none have nothing to swap and must come back as they were.
    std::vector<int> one{7}, none;
    UTools::Shuffle(one);
    UTools::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(none.empty());
}

// Each item may stay in place: a shuffle that always moves every item (drawing j above i) would never
// give the identity, and a biased one would favour some orders.
TEST(UTools, ShuffleReachesEveryOrderEvenly) {
    engine::Random::InitState(7);
    std::map<std::vector<int>, int> seen;
    // Three items have 6 orders, so 6000 trials should give about 1000 of each. The standard
    // deviation is near 29, which puts the limits of 850 and 1150 roughly five deviations away.
    const int trials = 6000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> v{0, 1, 2};
        UTools::Shuffle(v);
        ++seen[v];
    }
    // The map holds only orders that occurred, so its size shows whether one was never reached.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST(UTools, SettersChangeOneComponent) {
    engine::World world;
    engine::SceneObject* parent = world.CreateObject("parent");
    parent->transform.SetPosition({10, 20, 30});
    engine::SceneObject* child = world.CreateObject("child", &parent->transform);
    engine::Transform& t = child->transform;
    t.SetLocalPosition({1, 2, 3});

    // The setters return the very transform they were given, which is what allows the nested
    // setX(setY(...)) call further down.
    EXPECT_EQ(&UTools::setLocalYPosition(t, 5), &t);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 5, 3));
    UTools::setLocalZ(t, -1);
    UTools::setLocalX(t, 0);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 5, -1));

    UTools::setZ(t, 0);  // world z: the local z follows the parent's offset
    EXPECT_EQ(t.Position(), Vector3(10, 25, 0));
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 5, -30));
    UTools::setX(UTools::setY(t, 1), 2);
    EXPECT_EQ(t.Position(), Vector3(2, 1, 0));
    UTools::setXYZ(t, 4, 5, 6);
    EXPECT_EQ(t.Position(), Vector3(4, 5, 6));

    t.SetLocalScale({2, 3, 4});
    // A negative scale must pass through with its sign, leaving y and z untouched.
    UTools::setXScale(t, -2);
    EXPECT_EQ(t.LocalScale(), Vector3(-2, 3, 4));
}

TEST(UTools, EmitParticlesSwitchesEmission) {
    engine::World world;
    auto* emitter = world.CreateObject("bubbles")->AddComponent<engine::ParticleSystem>();
    emitter->Play();
    // Switching emission off is not the same as stopping: the system still counts as playing.
    UTools::EmitParticles(emitter, false);
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_TRUE(emitter->isPlaying());
    UTools::EmitParticles(emitter, true);
    EXPECT_TRUE(emitter->isEmitting());
    UTools::EmitParticles(nullptr, true);  // a destroyed emitter: nothing happens
}
