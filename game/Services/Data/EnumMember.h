#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace Deeplume {

// One member of a stored enumeration: its value and its name. Each stored enumeration lists its members
// in a table so that loaders can tell known values from unknown ones and logs can name them; a stored
// value missing from the table is still kept as it is.
template <typename E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <typename E, size_t N>
constexpr bool IsKnownEnumValue(const std::array<EnumMember<E>, N>& members, E value) {
    for (const auto& m : members)
        if (m.value == value) return true;
    return false;
}

// The member's name, or an empty view for a value outside the table.
template <typename E, size_t N>
constexpr std::string_view EnumName(const std::array<EnumMember<E>, N>& members, E value) {
    for (const auto& m : members)
        if (m.value == value) return m.name;
    return {};
}

}  // namespace Deeplume
