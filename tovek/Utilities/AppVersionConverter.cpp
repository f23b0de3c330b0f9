/*
 * Folds the digits of a version text into one int, with a logged error and 0 for an unreadable
 * application version.
 */
#include "tovek/Utilities/AppVersionConverter.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Tovek::Tools {

std::optional<int> AppVersionConverter::VersionAsInt(std::string_view version) {
    constexpr int max = std::numeric_limits<int>::max();
    int value = 0;
    bool anyDigit = false;
    for (char c : version) {
        if (c < '0' || c > '9') continue;
        int digit = c - '0';
        // Tested before multiplying, because signed overflow is undefined: with a 32-bit int,
        // 214748364 may still take a 7 but not an 8.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        anyDigit = true;
    }
    // Tells "0.0", a valid 0, from a text without digits.
    if (!anyDigit) return std::nullopt;
    return value;
}

int AppVersionConverter::AppVersionAsInt() {
    const std::string& version = engine::Application::version();
    if (auto v = VersionAsInt(version)) return *v;
    engine::Log::Errorf("AppVersionConverter: The application version \"{0}\" cannot be read as a number.",
                        version);
    return 0;
}

}  // namespace Tovek::Tools
