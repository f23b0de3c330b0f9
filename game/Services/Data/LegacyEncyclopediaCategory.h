/*
 * Gives three encyclopedia categories fixed 32-bit numbers and a table that pairs each one with
 * its name; a new category needs a row there and a larger array size.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

// Category of a pending discovery notification.
enum class LegacyEncyclopediaCategory : int32_t {
    Animalia = 10,
    Botanica = 20,
    Kohatora = 30,
};

inline constexpr std::array<Deeplume::EnumMember<LegacyEncyclopediaCategory>, 3>
    LegacyEncyclopediaCategoryMembers{{
        {LegacyEncyclopediaCategory::Animalia, "Animalia"},
        {LegacyEncyclopediaCategory::Botanica, "Botanica"},
        {LegacyEncyclopediaCategory::Kohatora, "Kohatora"},
    }};
