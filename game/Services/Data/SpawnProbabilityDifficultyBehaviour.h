/*
 * Fixes the numbers of three ways a spawn probability can relate to difficulty and pairs each with
 * its name.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::WorldGeneration {

// Stored in content.
enum class SpawnProbabilityDifficultyBehaviour : int32_t {
    Fixed = 0,
    DecreaseWithDifficulty = 1,
    IncreaseWithDifficulty = 2,
};

// One row per enumerator, with the count written out: a fourth behaviour needs a row and a 4 here.
inline constexpr std::array<Deeplume::EnumMember<SpawnProbabilityDifficultyBehaviour>, 3>
    SpawnProbabilityDifficultyBehaviourMembers{{
        {SpawnProbabilityDifficultyBehaviour::Fixed, "Fixed"},
        {SpawnProbabilityDifficultyBehaviour::DecreaseWithDifficulty, "DecreaseWithDifficulty"},
        {SpawnProbabilityDifficultyBehaviour::IncreaseWithDifficulty, "IncreaseWithDifficulty"},
    }};

}  // namespace Deeplume::WorldGeneration
