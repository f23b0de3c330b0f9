#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

// How the encyclopedia learns of a lifeform. Stored in content.
enum class RevelationMethod : int32_t {
    Discoverable = 10,
    Unlockable = 20,
    Unrevealable = 30,
};

inline constexpr std::array<Deeplume::EnumMember<RevelationMethod>, 3> RevelationMethodMembers{{
    {RevelationMethod::Discoverable, "Discoverable"},
    {RevelationMethod::Unlockable, "Unlockable"},
    {RevelationMethod::Unrevealable, "Unrevealable"},
}};
