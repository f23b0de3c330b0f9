#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::WorldGeneration {

// The world's biomes, stored as these integers in scenes and in the game database.
enum class Biome : int32_t {
    Arapoa = 101180116,
    Horo = 108151815,
    Iatuku = 109012021,
    Kore = 111151805,
    Kuiti = 111210920,
    Onepunui = 115140516,
    Papaimato = 116011601,
    Pokapango = 116151101,
    Wahitapu = 123010809,
};

inline constexpr std::array<Deeplume::EnumMember<Biome>, 9> BiomeMembers{{
    {Biome::Arapoa, "Arapoa"},
    {Biome::Horo, "Horo"},
    {Biome::Iatuku, "Iatuku"},
    {Biome::Kore, "Kore"},
    {Biome::Kuiti, "Kuiti"},
    {Biome::Onepunui, "Onepunui"},
    {Biome::Papaimato, "Papaimato"},
    {Biome::Pokapango, "Pokapango"},
    {Biome::Wahitapu, "Wahitapu"},
}};

}  // namespace Deeplume::WorldGeneration
