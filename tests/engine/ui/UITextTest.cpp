/*
 * Table-driven checks of the text helpers: number formatting, rounding halves to even, and Unicode
 * case mapping. The helpers are static functions without a set-up, so each row is independent and
 * names its input on failure. The rows concentrate on edges such as the smallest int, NaN, locale
 * rules and malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/UIText.h"

using engine::UIText;

TEST(UITextTest, ThreeDigitsAndSigned) {
    struct Case {
        int value;
        const char* three;
        const char* sign;
    };
    // Padding counts digits and not characters, so -7 becomes the four characters "-007", and
    // longer numbers are not cut. Zero takes a plus sign. The smallest int has no positive
    // counterpart, so its digits cannot be had by negating it as an int.
    const Case cases[] = {
        {0, "000", "+0"},
        {7, "007", "+7"},
        {42, "042", "+42"},
        {999, "999", "+999"},
        {1234, "1234", "+1234"},
        {-7, "-007", "-7"},
        {std::numeric_limits<int>::min(), "-2147483648", "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIText::ThreeDigits(c.value), c.three) << c.value;
        EXPECT_EQ(UIText::Signed(c.value), c.sign) << c.value;
    }
}

TEST(UITextTest, RoundsHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    // 0.98 * 25 is 24.5 and goes to the even 24, where rounding half up would give 25. Values
    // beyond the int range stop at its limits and NaN gives 0; converting either straight to int
    // is undefined in C++.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {0.98 * 25, 24},
        {5.0, 5},
        {-3.7, -4},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UIText::RoundHalfToEven(c.value), c.expected) << c.value;
    // A count-up tween written through a float: 12.5f is exact and goes to 12.
    EXPECT_EQ(UIText::RoundHalfToEven(12.5f), 12);
}

TEST(UITextTest, CaseMappingIsUnicodeAware) {
    struct Case {
        const char* input;
        const char* locale;
        const char* lower;
    };
    const Case cases[] = {
        {"Hello World", "", "hello world"},
        {"ПРИВЕТ, Мир", "", "привет, мир"},  // Cyrillic
        {"ÉCOLE ÀÇÑÜ", "", "école àçñü"},    // accented Latin
        {"ΟΔΟΣ", "", "οδος"},                // Greek: the last sigma takes its final form
        {"DIYARBAKIR", "tr", "dıyarbakır"},  // Turkish dotless i
        {"中文 ABC", "", "中文 abc"},        // CJK untouched
        {"", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UIText::ToLower(c.input, c.locale), c.lower) << c.input;
    // Spelled in bytes to pin the last letter: CF 82 is the final sigma, while the ordinary small
    // sigma is CF 83.
    EXPECT_EQ(UIText::ToLower("ΟΔΟΣ"), "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82");
    // One letter may become two, so upper-casing cannot work letter for letter: the six of
    // "straße" give seven.
    EXPECT_EQ(UIText::ToUpper("straße привет"), "STRASSE ПРИВЕТ");
    // Malformed bytes do not stop the mapping.
    EXPECT_EQ(UIText::ToLower("A\xFF"
                              "B"),
              "a\xEF\xBF\xBD"
              "b");
}
