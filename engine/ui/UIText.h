#pragma once
#include <string>
#include <string_view>

namespace engine {

// Text helpers shared by the windows: the number formats of the star counters and Unicode-aware case
// mapping (a byte-wise tolower corrupts Cyrillic and accented letters).
class UIText {
public:
    // At least three digits, as star counts are shown: 7 -> "007", 1234 -> "1234", -7 -> "-007".
    static std::string ThreeDigits(int value);
    // An explicit sign: 5 -> "+5", 0 -> "+0", -5 -> "-5".
    static std::string Signed(int value);
    // Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN gives 0;
    // values beyond the int range are clamped.
    static int RoundHalfToEven(double value);
    // Case mapping of UTF-8 text through ICU, with the rules of `locale` (an ICU locale name such as
    // "tr"; empty for the language-neutral root rules). Malformed bytes become U+FFFD.
    static std::string ToLower(std::string_view utf8, const char* locale = "");
    static std::string ToUpper(std::string_view utf8, const char* locale = "");
};

}  // namespace engine
