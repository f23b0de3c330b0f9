#pragma once
#include <optional>
#include <string_view>

namespace Tovek::Tools {

// Saved records are stamped with the application version read as one integer: the version text's
// decimal digits, everything else dropped ("1.2.3" gives 123, "1.10.0" gives 1100). Records already in
// players' hands rely on this rule, so it must not change; new versions must keep the number rising.
class AppVersionConverter {
public:
    // The running application's version; 0 (and an error in the log) when it cannot be read, which
    // makes every stored record look newer, so nothing stored is overwritten.
    static int AppVersionAsInt();
    // The rule itself; empty when the text holds no digit or the digits do not fit an int.
    static std::optional<int> VersionAsInt(std::string_view version);
};

}  // namespace Tovek::Tools
