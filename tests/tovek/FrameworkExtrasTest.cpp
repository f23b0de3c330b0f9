/*
 * Checks fixed-point vector arithmetic, linear remapping, nearest-point helpers and 2D
 * line-of-sight casts against values worked out by hand. The arithmetic tests concentrate on ties,
 * wrap-around and non-finite floats, where a plain conversion would be undefined or round
 * differently. Only the line-of-sight test needs a running world, with a single wall as the
 * obstacle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "tovek/ExtensionMethods/Vector3Extensions.h"
#include "tovek/Structs/Int4.h"
#include "tovek/Tools/Physics2DTools.h"
#include "tovek/Utilities/Mathematics/RemapUtility.h"

using engine::Vector3;
using Tovek::Int4;
using Tovek::Extensions::Vector3Extensions;
using Tovek::Tools::Physics2DTools;
using Tovek::Utilities::Mathematics::RemapUtility;

TEST(Int4, FloatsAreStoredRoundedHalfToEven) {
    struct Case {
        float in;
        int stored;
    };
    // The stored integer is the input times 1000: 1.5 becomes 2, -2.5 becomes -2 and 12.5 becomes
    // 12, so a tie goes to the even neighbour, not away from zero.
    const Case cases[] = {{0.0015f, 2}, {-0.0025f, -2}, {0.0125f, 12}, {-7.0f, -7000}};
    for (const Case& c : cases) EXPECT_EQ(Int4(c.in, 0.f, 0.f, c.in).x, c.stored) << c.in;
    // Values beyond the int range, and NaN, have a defined result instead of an undefined conversion.
    const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Int4(huge, -huge, nan, 0.f), Int4(INT_MAX, INT_MIN, 0, 0));
}

TEST(Int4, WTakesNoPartInComparisonsHashOrArithmetic) {
    Int4 a(1, 2, 3, 4), b(1, 2, 3, 99);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<Int4>{}(a), std::hash<Int4>{}(b));
    // A hash container needs hash and equality to agree. If the hash took w in, a and b could land
    // in different buckets and both be kept.
    EXPECT_EQ(std::unordered_set<Int4>({a, b}).size(), 1u);
    EXPECT_NE(a, Int4(1, 2, 4, 4));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ((a + b).w, 4) << "w of the left operand";
    EXPECT_EQ((b - a).w, 99);
    EXPECT_EQ(a.ToString(), "( 1, 2, 3)");
    // Pins the exact weights, 9 + 20 + 33 = 62, so a changed formula fails even if equal vectors
    // still hash alike.
    EXPECT_EQ(a.GetHashCode(), 1 * 9 + 2 * 10 + 3 * 11);
}

TEST(Int4, ArithmeticWrapsAndRounds) {
    const Int4 big(INT_MAX, INT_MIN, 2, 0);
    struct Case {
        const char* what;
        Int4 got, want;
    };
    // Ties again go to even: 2.5 to 2, 7.5 to 8, 3.5 to 4 and 4.5 to 4. Division by zero goes
    // through float infinity, which saturates, while 0 / 0 is NaN and gives 0.
    const Case cases[] = {
        {"sum wraps", big + Int4(1, -1, 0, 0), Int4(INT_MIN, INT_MAX, 2, 0)},
        {"int product wraps", big * 2, Int4(-2, 0, 4, 0)},
        {"float product rounds half to even", Int4(5, 15, -5, 0) * 0.5f, Int4(2, 8, -2, 0)},
        {"vector product", Int4(10, 10, 10, 0) * Vector3(0.25f, 2.0f, -1.0f), Int4(2, 20, -10, 0)},
        {"division rounds", Int4(5, 7, 9, 0) / 2.0f, Int4(2, 4, 4, 0)},
        {"division by zero saturates", Int4(5, -5, 0, 0) / 0.0f, Int4(INT_MAX, INT_MIN, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(Int4::Dot(Int4(2, 3, 4, 0), Int4(5, 6, 7, 9)), 10 + 18 + 28);
    // 46341 is the smallest integer whose square, 2147488281, exceeds INT_MAX. The expected value
    // is multiplied as unsigned, since the same product in int would be undefined.
    EXPECT_EQ(Int4(46341, 0, 0, 0).unsafeSqrMagnitude(), static_cast<int>(46341u * 46341u)) << "wraps";
    EXPECT_FLOAT_EQ(Int4(46341, 0, 0, 0).sqrMagnitude(), 46341.0f * 46341.0f) << "does not";
    EXPECT_EQ(Int4(3000, 4000, 0, 0).costMagnitude(), 5000);
    // World length is the stored length divided by 1000: 5000 becomes 5.
    EXPECT_FLOAT_EQ(Int4(3000, 4000, 0, 0).worldMagnitude(), 5.0f);
    EXPECT_EQ(Int4(1, 2, 3, 0)[0], 1);
    EXPECT_EQ(Int4(1, 2, 3, 0)[7], 3) << "any other index is z";
    Int4 v(3, 4, 0, 8);
    // Length 5 stretched to 10 doubles x and y. The call changes v as well as returning the
    // result; the differing w values in these two checks do not matter, as comparison ignores w.
    EXPECT_EQ(v.NormalizeTo(10), Int4(6, 8, 0, 8));
    EXPECT_EQ(v, Int4(6, 8, 0, 0));
    Int4 zero;
    EXPECT_EQ(zero.NormalizeTo(10), Int4());
}

TEST(FrameworkExtras, RemapIsLinearAndUnclamped) {
    EXPECT_FLOAT_EQ(RemapUtility::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(RemapUtility::Remap(20, 0, 10, 100, 200), 300);
    // The target range runs downward: -5 lies half a span before the start, so 200 + 0.5 * 100 =
    // 250.
    EXPECT_FLOAT_EQ(RemapUtility::Remap(-5, 0, 10, 200, 100), 250);
}

TEST(FrameworkExtras, NearestPoints) {
    EXPECT_EQ(Vector3Extensions::NearestPointOnAxis({0, 0, 0}, {3, 4, 5}), Vector3());
    // The axis has length 2, yet the result is the plain projection: its length must not scale the
    // answer.
    EXPECT_EQ(Vector3Extensions::NearestPointOnAxis({2, 0, 0}, {3, 4, 5}), Vector3(3, 0, 0));
    // The arguments are the direction, the point, then a point on the line. The line is the
    // vertical at x = 1, so (3, 4) projects to (1, 4).
    EXPECT_EQ(Vector3Extensions::NearestPointOnLine({0, 5, 0}, {3, 4, 0}, {1, 0, 0}), Vector3(1, 4, 0));
    EXPECT_EQ(Vector3Extensions::GetClosestPosition({0, 0, 0}, {}), Vector3());
    EXPECT_EQ(Vector3Extensions::GetClosestPosition({0, 0, 0}, {{2, 0, 0}, {0, -2, 0}, {3, 0, 0}}),
              Vector3(2, 0, 0))
        << "on a tie, the earlier";
}

TEST(FrameworkExtras, LineOfSight) {
    engine::World world;
    engine::SceneObject* wall = world.CreateObject("Wall");
    wall->transform.SetPosition({5, 0.6f, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.4f});
    world.Step(1.0f / 60.0f);
    const int all = ~0;
    EXPECT_FALSE(Physics2DTools::ConnectsToAtLeastOnePosition({10, 0, 0}, {}, all)) << "no eyes";
    EXPECT_TRUE(Physics2DTools::ConnectsToAtLeastOnePosition({10, 0, 0}, {{0, 0.6f, 0}, {0, -3, 0}}, all))
        << "the second eye sees past the wall";
    // Both ends lie at the height of the wall's centre, so the line runs straight through it.
    EXPECT_FALSE(Physics2DTools::ConnectsToAtLeastOnePosition({10, 0.6f, 0}, {{0, 0.6f, 0}}, all));
    // The lane's upper cast, half a unit above the line, runs into the wall; a narrow lane passes under it.
    EXPECT_TRUE(Physics2DTools::DoubleLineCast2D({0, 0, 0}, {10, 0, 0}, 0.6f, all));
    // For this helper true means that a cast was blocked, the reverse of
    // ConnectsToAtLeastOnePosition, where true means a clear line.
    EXPECT_FALSE(Physics2DTools::DoubleLineCast2D({0, 0, 0}, {10, 0, 0}, 0.2f, all));
}
