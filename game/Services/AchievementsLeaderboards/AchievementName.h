/*
 * Gives each achievement a number and a spelling. The identifier lookup uses the numbers as array
 * indexes and the spellings as keys into its JSON resource, so the numbers must run from 0 without
 * gaps and the spellings must match the content.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/Services/Data/EnumMember.h"

// The game's own names of its achievements; scene triggers store these values.
enum class AchievementName : int32_t {
    letterCleaner = 0,
    autodidact = 1,
    newborn = 2,
    botanist = 3,
    strongWill = 4,
    fullOfStars = 5,
    foodChain = 6,
    treasureHunter = 7,
    noviceSurvivor = 8,
    veteranSurvivor = 9,
    eliteSurvivor = 10,
};

// A new member needs a row here and a larger array size; the identifier array takes its length
// from this one.
inline constexpr std::array<Deeplume::EnumMember<AchievementName>, 11> AchievementNameMembers{{
    {AchievementName::letterCleaner, "letterCleaner"},
    {AchievementName::autodidact, "autodidact"},
    {AchievementName::newborn, "newborn"},
    {AchievementName::botanist, "botanist"},
    {AchievementName::strongWill, "strongWill"},
    {AchievementName::fullOfStars, "fullOfStars"},
    {AchievementName::foodChain, "foodChain"},
    {AchievementName::treasureHunter, "treasureHunter"},
    {AchievementName::noviceSurvivor, "noviceSurvivor"},
    {AchievementName::veteranSurvivor, "veteranSurvivor"},
    {AchievementName::eliteSurvivor, "eliteSurvivor"},
}};
