/*
 * Checks that the random generator repeats its sequence for a seed and keeps its values inside the
 * requested ranges.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, SameSeedRepeatsAndRangesKeepTheirBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Value(), first[static_cast<size_t>(i)]);

    // The values -2 to 2 must all turn up, five in total. The seed is fixed, so the result is the
    // same in each run.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3) << "integer ranges exclude their maximum";
        seen.insert(v);
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        // The small allowance covers float rounding for points on the rim.
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
        EXPECT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its minimum";
    // With the bounds reversed, the first argument comes back and nothing is drawn below it.
    EXPECT_EQ(Random::Range(5, 1), 5);
}
