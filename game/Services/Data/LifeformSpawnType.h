#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::WorldGeneration {

// Which spawn points a lifeform stands on. Stored in content.
enum class LifeformSpawnType : int32_t {
    Motile = 0,
    Sessile = 1,
    SmallSessile = 2,
};

inline constexpr std::array<Deeplume::EnumMember<LifeformSpawnType>, 3> LifeformSpawnTypeMembers{{
    {LifeformSpawnType::Motile, "Motile"},
    {LifeformSpawnType::Sessile, "Sessile"},
    {LifeformSpawnType::SmallSessile, "SmallSessile"},
}};

}  // namespace Deeplume::WorldGeneration
