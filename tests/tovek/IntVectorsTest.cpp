/*
 * Checks that integer vectors add and subtract per component with wrap-around, and that their hash
 * and equality let them serve as unordered_map keys.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unordered_map>

#include "tovek/Structs/Int3.h"

TEST(IntVectors, AddComponentWiseAndWrapWithoutOverflow) {
    EXPECT_EQ(Tovek::Int3(1, 1, 0) + Tovek::Int3(0, 1, 0) + Tovek::Int3(1, 0, 0), Tovek::Int3(2, 2, 0));
    EXPECT_EQ(Tovek::Int2(3, -4) - Tovek::Int2(1, 1), Tovek::Int2(2, -5));
    // Wraps like a 32-bit integer (and a sanitizer build would flag signed overflow).
    EXPECT_EQ(Tovek::Int3(INT_MAX, INT_MIN, 0) + Tovek::Int3(1, -1, 0), Tovek::Int3(INT_MIN, INT_MAX, 0));
    EXPECT_EQ(Tovek::Int2(INT_MIN, 0) - Tovek::Int2(1, 0), Tovek::Int2(INT_MAX, 0));
    EXPECT_EQ(Tovek::Int3::Precision, 1000);
    // The two constants are reciprocals, compared with a tolerance because float rounding can
    // leave the product slightly off 1.
    EXPECT_FLOAT_EQ(Tovek::Int3::PrecisionFactor * Tovek::Int3::FloatPrecision, 1.0f);
}

TEST(IntVectors, ServeAsMapKeys) {
    std::unordered_map<Tovek::Int2, int> slots;
    // c + 5 * r gives the 15 keys the values 0 to 14, so (4, 2) must hold 4 + 10 = 14. (2, 4) was
    // never stored and would be found only if component order were ignored.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) slots[Tovek::Int2(c, r)] = c + 5 * r;
    EXPECT_EQ(slots.size(), 15u);
    EXPECT_EQ(slots.at(Tovek::Int2(4, 2)), 14);
    EXPECT_EQ(slots.count(Tovek::Int2(2, 4)), 0u);
    std::unordered_map<Tovek::Int3, int> counts{{Tovek::Int3(1, 2, 3), 1}};
    EXPECT_EQ(counts.count(Tovek::Int3(1, 2, 3)), 1u);
    EXPECT_EQ(counts.count(Tovek::Int3(3, 2, 1)), 0u);
}
