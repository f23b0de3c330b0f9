/*
 * Gives causes of death fixed integers and turns a cause into text for output. The enumeration
 * holds the numbers, the table pairs them with names, and DeathTypeName searches that table
 * through EnumName. A number outside the table is still usable and is printed as digits.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/Services/Data/EnumMember.h"

// Cause of death, stored in creature and hazard settings; values read back keep their exact integer.
enum class DeathType : int32_t {
    None = 0,
    Candy = 1,
    Darkness = 2,
    Poison = 3,
    Monster = 4,
    Squid = 5,
    Spike = 6,
    Bubble = 10,
    Geyser = 11,
    Burn = 2876,
    Shark = 74275,
    Piranha = 7472642,
    Anglerfish = 264537347,
    Fangtooth = 326486684,
    Hatchetfish = 428243834,
    Viperfish = 847373474,
    Dragonfish = 372466347,
    BlobEel = 2562335,
    BobbitWorm = 262248967,
    RangaRanga = 626342856,
    Hikukiore = 445854673,
    Nanakia = 6262542,
    Karapoga = 52727642,
    MaoUru = 626878,
    Uganga = 842642,
    Taeroporo = 823767676,
    Kraga = 57242,
    Sting = 78464,
};

// The size is written out, so one row too many fails to compile, while a forgotten row compiles
// and leaves a zeroed last entry. A cause without a row is then shown as its number.
inline constexpr std::array<Deeplume::EnumMember<DeathType>, 28> DeathTypeMembers{{
    {DeathType::None, "None"},
    {DeathType::Candy, "Candy"},
    {DeathType::Darkness, "Darkness"},
    {DeathType::Poison, "Poison"},
    {DeathType::Monster, "Monster"},
    {DeathType::Squid, "Squid"},
    {DeathType::Spike, "Spike"},
    {DeathType::Bubble, "Bubble"},
    {DeathType::Geyser, "Geyser"},
    {DeathType::Burn, "Burn"},
    {DeathType::Shark, "Shark"},
    {DeathType::Piranha, "Piranha"},
    {DeathType::Anglerfish, "Anglerfish"},
    {DeathType::Fangtooth, "Fangtooth"},
    {DeathType::Hatchetfish, "Hatchetfish"},
    {DeathType::Viperfish, "Viperfish"},
    {DeathType::Dragonfish, "Dragonfish"},
    {DeathType::BlobEel, "BlobEel"},
    {DeathType::BobbitWorm, "BobbitWorm"},
    {DeathType::RangaRanga, "RangaRanga"},
    {DeathType::Hikukiore, "Hikukiore"},
    {DeathType::Nanakia, "Nanakia"},
    {DeathType::Karapoga, "Karapoga"},
    {DeathType::MaoUru, "MaoUru"},
    {DeathType::Uganga, "Uganga"},
    {DeathType::Taeroporo, "Taeroporo"},
    {DeathType::Kraga, "Kraga"},
    {DeathType::Sting, "Sting"},
}};

// The cause's name (state file, analytics); the number for a value no table lists.
inline std::string DeathTypeName(DeathType t) {
    // EnumName signals a miss with an empty view, so rows need non-empty names. Value 10 gives
    // "Bubble"; value 7 has no row and gives "7".
    std::string_view name = Deeplume::EnumName(DeathTypeMembers, t);
    return name.empty() ? std::to_string(static_cast<int32_t>(t)) : std::string(name);
}
