/*
 * Fixes the numbers of a lifeform's five attitudes towards the player and lists each one with its
 * name.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::NPC {

// Stored in content.
enum class LifeformAttitudeTowardsPlayer : int32_t {
    Neutral = 0,
    Follow = 1,
    Flee = 2,
    Hostile = 3,
    Harassing = 4,
};

// The size is written out, so a sixth attitude needs both a new row and 6 here; a row too many
// does not compile.
inline constexpr std::array<Deeplume::EnumMember<LifeformAttitudeTowardsPlayer>, 5>
    LifeformAttitudeTowardsPlayerMembers{{
        {LifeformAttitudeTowardsPlayer::Neutral, "Neutral"},
        {LifeformAttitudeTowardsPlayer::Follow, "Follow"},
        {LifeformAttitudeTowardsPlayer::Flee, "Flee"},
        {LifeformAttitudeTowardsPlayer::Hostile, "Hostile"},
        {LifeformAttitudeTowardsPlayer::Harassing, "Harassing"},
    }};

}  // namespace Deeplume::NPC
