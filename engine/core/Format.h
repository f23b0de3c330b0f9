#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
template <typename T>
std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream s;
        s << v;
        return s.str();
    }
}
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);
}  // namespace detail

// Replaces "{0}", "{1}", ... with the arguments, as the game's log lines are written. "{{" and "}}" are
// literal braces; an index without an argument is left as it stands.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return detail::FormatArgs(pattern, std::vector<std::string>{detail::ToText(args)...});
}

}  // namespace engine
