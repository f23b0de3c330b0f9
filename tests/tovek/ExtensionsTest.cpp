/*
 * Pins down the integer window test and the two list helpers by value. The window cases run
 * through one table, so a new edge is one more row and a failing row prints its own numbers. The
 * list tests compare contents and order, so they also show that the elements already in a list
 * stay where they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tovek/ExtensionMethods/IntExtensions.h"
#include "tovek/ExtensionMethods/ListExtensions.h"

using Tovek::Extensions::IntExtensions;
using Tovek::Extensions::ListExtensions;

TEST(IntExtensions, IsBetweenZeroNoMaxAtItsEdges) {
    struct Case {
        int value, min, max;
        bool expected;
    };
    const Case cases[] = {
        {5, 5, 0, true},                      // minimum inclusive, 0 means no maximum
        {5, 0, 5, false},                     // maximum exclusive
        {4, 0, 5, true},   {4, 5, 0, false},  // below the minimum
        {9, 5, 10, true},  {10, 5, 10, false},    {0, 0, 0, true},
        {-1, 0, 0, false}, {INT_MAX, 0, 0, true},  // no maximum really means none
        {7, 5, 3, false},                          // an inverted window never holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntExtensions::IsBetweenZeroNoMax(c.value, c.min, c.max), c.expected)
            << c.value << " in [" << c.min << ", " << c.max << ")";
}

TEST(ListExtensions, AddWithoutDuplicatesAddsOnlyNewItems) {
    std::vector<std::string> list{"Heru", "Mapura"};
    EXPECT_FALSE(ListExtensions::AddWithoutDuplicates(list, std::string("Mapura")));
    EXPECT_EQ(list, (std::vector<std::string>{"Heru", "Mapura"}));
    EXPECT_TRUE(ListExtensions::AddWithoutDuplicates(list, std::string("Kotiri")));
    EXPECT_EQ(list, (std::vector<std::string>{"Heru", "Mapura", "Kotiri"}));
}

namespace {
struct Point {
    int x = 0;
};
struct BioPoint : Point {
    int biome = 0;
};
}  // namespace

TEST(ListExtensions, AddRangeOfDerivedKeepsOrder) {
    std::vector<BioPoint> bio(3);
    // x runs 1, 2, 3, so that behind the 0 already in values, element i of the result must have x
    // equal to i.
    for (int i = 0; i < 3; ++i) bio[i].x = i + 1, bio[i].biome = 9;

    std::vector<Point> values{Point{0}};
    // A vector of Point stores only the Point part of a BioPoint, so biome is lost here. The
    // pointer lists below convert without loss and still name the elements of bio.
    ListExtensions::AddRangeOfDerived(values, bio);
    ASSERT_EQ(values.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i].x, i);

    std::vector<const Point*> pointers;
    // Listed against their order in bio, so a helper that sorted its input would fail.
    std::vector<const BioPoint*> bioPointers{&bio[2], &bio[0]};
    ListExtensions::AddRangeOfDerived(pointers, bioPointers);
    EXPECT_EQ(pointers, (std::vector<const Point*>{&bio[2], &bio[0]}));
}
