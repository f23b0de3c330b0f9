#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::Kohatora {

// What a Kohatora recipe unlocks. Saved pieces store it as their usage type, where 0 means unused.
enum class KohatoraUnlockType : int32_t {
    Ability = 101020912,
    Jellyfish = 110051212,
    Lifeform = 112090605,
};

inline constexpr std::array<Deeplume::EnumMember<KohatoraUnlockType>, 3> KohatoraUnlockTypeMembers{{
    {KohatoraUnlockType::Ability, "Ability"},
    {KohatoraUnlockType::Jellyfish, "Jellyfish"},
    {KohatoraUnlockType::Lifeform, "Lifeform"},
}};

}  // namespace Deeplume::Kohatora
