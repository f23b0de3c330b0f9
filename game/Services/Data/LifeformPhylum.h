/*
 * Gives each phylum a fixed number and lists the numbers with their names for lookup in either
 * direction.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

namespace Deeplume::Core {

// Taxonomy of a lifeform; the values are stored in content.
enum class LifeformPhylum : int32_t {
    Null = 0,
    Annelida = 1011414,
    Arthropoda = 1011820,
    Chordata = 1030815,
    Cnidaria = 1031409,
    Echinodermata = 1050308,
    Mollusca = 1131512,
    Porifera = 1161518,
};

// Rows are not indexed by value: Annelida is 1011414 but sits in row 1, so a lookup has to compare
// the values.
inline constexpr std::array<Deeplume::EnumMember<LifeformPhylum>, 8> LifeformPhylumMembers{{
    {LifeformPhylum::Null, "Null"},
    {LifeformPhylum::Annelida, "Annelida"},
    {LifeformPhylum::Arthropoda, "Arthropoda"},
    {LifeformPhylum::Chordata, "Chordata"},
    {LifeformPhylum::Cnidaria, "Cnidaria"},
    {LifeformPhylum::Echinodermata, "Echinodermata"},
    {LifeformPhylum::Mollusca, "Mollusca"},
    {LifeformPhylum::Porifera, "Porifera"},
}};

}  // namespace Deeplume::Core
