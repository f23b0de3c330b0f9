#include "game/Services/Monitoring/NumberText.h"

#include <charconv>
#include <cstdio>

std::string NumberText::Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string NumberText::Padded3_1(double value) {
    char buf[64];
    // Width 5 = three digits, the point and one decimal; a sign takes a digit's place.
    std::snprintf(buf, sizeof buf, "%05.1f", value);
    return buf;
}

std::string NumberText::Shortest(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
}
