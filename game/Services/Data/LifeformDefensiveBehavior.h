/*
 * Fixes the numbers of the two defensive behaviours and pairs each with its name; a third one
 * needs a row and a larger array size.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::NPC {

// Stored in content.
enum class LifeformDefensiveBehavior : int32_t {
    Escape = 0,
    Shield = 1,
};

inline constexpr std::array<Deeplume::EnumMember<LifeformDefensiveBehavior>, 2>
    LifeformDefensiveBehaviorMembers{{
        {LifeformDefensiveBehavior::Escape, "Escape"},
        {LifeformDefensiveBehavior::Shield, "Shield"},
    }};

}  // namespace Deeplume::NPC
