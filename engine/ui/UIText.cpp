/*
 * Number formatting, half-to-even rounding and ICU case mapping as independent helpers that share
 * no state. Both case functions go through MapCase.
 */
#include "engine/ui/UIText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace engine {

std::string UIText::ThreeDigits(int value) {
    char buf[16];
    // %04d would count the sign as a digit; write the magnitude and put the sign in front.
    long long v = value;
    // The value was widened first so that -v also works for INT_MIN, whose magnitude does not fit
    // an int.
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%03lld", -v);
    else
        std::snprintf(buf, sizeof buf, "%03lld", v);
    return buf;
}

std::string UIText::Signed(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+d", value);
    return buf;
}

int UIText::RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are handled before the cast, because converting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    // floor keeps diff in [0, 1) for negatives too: -2.5 gives lower -3 and diff 0.5, and since -3
    // is odd the result is -2.
    double lower = std::floor(value);
    double diff = value - lower;
    double result = lower;
    if (diff > 0.5)
        result = lower + 1.0;
    else if (diff == 0.5)
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return static_cast<int>(result);
}

namespace {
// Maps the whole string at once, since a mapping can change the length ("ß" becomes "SS" in upper
// case).
std::string MapCase(std::string_view utf8, const char* locale, bool lower) {
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    icu::Locale loc = (locale && *locale) ? icu::Locale(locale) : icu::Locale::getRoot();
    if (lower)
        s.toLower(loc);
    else
        s.toUpper(loc);
    std::string out;
    s.toUTF8String(out);
    return out;
}
}  // namespace

std::string UIText::ToLower(std::string_view utf8, const char* locale) {
    return MapCase(utf8, locale, true);
}
std::string UIText::ToUpper(std::string_view utf8, const char* locale) {
    return MapCase(utf8, locale, false);
}

}  // namespace engine
