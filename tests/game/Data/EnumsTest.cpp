/*
 * Pins the numeric values of the stored enumerations and checks that reading them from JSON loses
 * nothing. ExpectMembers compares a member table with a list written out by hand, while ReadStored
 * sends one number through the engine's field codec. The first test covers the tables; the second
 * covers the reading, including numbers that belong to no member. A changed number would give data
 * already stored another meaning, so an expectation here should not simply be edited to match the
 * code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldContext.h"
#include "game/Services/Data/Biome.h"
#include "game/Services/Data/DeathType.h"
#include "game/Services/Data/KohatoraUnlockType.h"
#include "game/Services/Data/LegacyEncyclopediaCategory.h"
#include "game/Services/Data/LifeformAttitudeTowardsPlayer.h"
#include "game/Services/Data/LifeformDefensiveBehavior.h"
#include "game/Services/Data/LifeformPhylum.h"
#include "game/Services/Data/LifeformSpawnType.h"
#include "game/Services/Data/RevelationMethod.h"
#include "game/Services/Data/SpawnProbabilityDifficultyBehaviour.h"

namespace {

// One row written out by hand, so a change to the real enumeration can't alter the expectation
// along with it; 64 bits hold any 32-bit value, signed or not.
struct Expected {
    std::string name;
    int64_t value;
};

// The stored values live in players' saved games and in authored content: each member must keep its
// number, and the member tables must list every member exactly once.
template <typename E, size_t N>
void ExpectMembers(const std::array<Deeplume::EnumMember<E>, N>& members,
                   const std::vector<Expected>& expected) {
    static_assert(sizeof(E) == 4, "stored enumerations are 32-bit");
    // Has to stop the check here: the loop indexes expected by the table's size, so a shorter list
    // would be read past its end. Entries are compared by position, so a reordered table fails
    // too, even with unchanged numbers.
    ASSERT_EQ(members.size(), expected.size());
    std::set<int64_t> values;
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(std::string(members[i].name), expected[i].name);
        EXPECT_EQ(static_cast<int64_t>(members[i].value), expected[i].value) << expected[i].name;
        // insert reports false for a number seen before, so two names sharing one value are
        // caught.
        EXPECT_TRUE(values.insert(expected[i].value).second) << "repeated value " << expected[i].value;
    }
}

// Fails the calling test with the codec's message if the number is refused. EXPECT is needed
// because a fatal ASSERT cannot be used in a function that returns a value; the zero-initialised
// value is what comes back if Read leaves it untouched.
template <typename E>
E ReadStored(int64_t stored) {
    E value{};
    engine::FieldContext ctx;
    std::string err;
    EXPECT_TRUE(engine::FieldCodec<E>::Read(nlohmann::json(stored), value, ctx, err)) << err;
    return value;
}

}  // namespace

TEST(StoredEnums, KeepTheirNumbers) {
    using namespace Deeplume;
    // The numbers are not positions: this table starts at 10 and moves in tens, so a member's
    // place can't stand in for its value.
    ExpectMembers(RevelationMethodMembers, {{"Discoverable", 10}, {"Unlockable", 20}, {"Unrevealable", 30}});
    ExpectMembers(Core::LifeformPhylumMembers, {{"Null", 0},
                                                {"Annelida", 1011414},
                                                {"Arthropoda", 1011820},
                                                {"Chordata", 1030815},
                                                {"Cnidaria", 1031409},
                                                {"Echinodermata", 1050308},
                                                {"Mollusca", 1131512},
                                                {"Porifera", 1161518}});
    ExpectMembers(NPC::LifeformAttitudeTowardsPlayerMembers,
                  {{"Neutral", 0}, {"Follow", 1}, {"Flee", 2}, {"Hostile", 3}, {"Harassing", 4}});
    ExpectMembers(NPC::LifeformDefensiveBehaviorMembers, {{"Escape", 0}, {"Shield", 1}});
    ExpectMembers(WorldGeneration::LifeformSpawnTypeMembers,
                  {{"Motile", 0}, {"Sessile", 1}, {"SmallSessile", 2}});
    ExpectMembers(WorldGeneration::SpawnProbabilityDifficultyBehaviourMembers,
                  {{"Fixed", 0}, {"DecreaseWithDifficulty", 1}, {"IncreaseWithDifficulty", 2}});
    ExpectMembers(WorldGeneration::BiomeMembers, {{"Arapoa", 101180116},
                                                  {"Horo", 108151815},
                                                  {"Iatuku", 109012021},
                                                  {"Kore", 111151805},
                                                  {"Kuiti", 111210920},
                                                  {"Onepunui", 115140516},
                                                  {"Papaimato", 116011601},
                                                  {"Pokapango", 116151101},
                                                  {"Wahitapu", 123010809}});
    ExpectMembers(Kohatora::KohatoraUnlockTypeMembers,
                  {{"Ability", 101020912}, {"Jellyfish", 110051212}, {"Lifeform", 112090605}});
    ExpectMembers(LegacyEncyclopediaCategoryMembers, {{"Animalia", 10}, {"Botanica", 20}, {"Kohatora", 30}});
    // Rows follow the table's order, not the numbers: BlobEel, 2562335, comes after Dragonfish,
    // 372466347. A new member needs a row at the matching place here, or the size check fails.
    ExpectMembers(DeathTypeMembers, {{"None", 0},
                                     {"Candy", 1},
                                     {"Darkness", 2},
                                     {"Poison", 3},
                                     {"Monster", 4},
                                     {"Squid", 5},
                                     {"Spike", 6},
                                     {"Bubble", 10},
                                     {"Geyser", 11},
                                     {"Burn", 2876},
                                     {"Shark", 74275},
                                     {"Piranha", 7472642},
                                     {"Anglerfish", 264537347},
                                     {"Fangtooth", 326486684},
                                     {"Hatchetfish", 428243834},
                                     {"Viperfish", 847373474},
                                     {"Dragonfish", 372466347},
                                     {"BlobEel", 2562335},
                                     {"BobbitWorm", 262248967},
                                     {"RangaRanga", 626342856},
                                     {"Hikukiore", 445854673},
                                     {"Nanakia", 6262542},
                                     {"Karapoga", 52727642},
                                     {"MaoUru", 626878},
                                     {"Uganga", 842642},
                                     {"Taeroporo", 823767676},
                                     {"Kraga", 57242},
                                     {"Sting", 78464}});
}

TEST(StoredEnums, StoredValuesReadBackExactlyKnownOrNot) {
    // Nine-digit values show up a loss of precision: a 32-bit float would turn 262248967 into
    // 262248960, which is no member.
    EXPECT_EQ(ReadStored<DeathType>(262248967), DeathType::BobbitWorm);
    EXPECT_EQ(Deeplume::EnumName(DeathTypeMembers, ReadStored<DeathType>(847373474)), "Viperfish");

    // A value no member has (a newer build's, or damage) is kept, not folded onto some member.
    DeathType unknown = ReadStored<DeathType>(99);
    EXPECT_EQ(static_cast<int32_t>(unknown), 99);
    // Code that meets such a value can tell it apart by this check or by the empty name.
    EXPECT_FALSE(Deeplume::IsKnownEnumValue(DeathTypeMembers, unknown));
    EXPECT_TRUE(Deeplume::EnumName(DeathTypeMembers, unknown).empty());

    using Deeplume::WorldGeneration::Biome;
    // One less than Wahitapu's 123010809, so snapping to the nearest member would be noticed.
    Biome biome = ReadStored<Biome>(123010808);
    EXPECT_EQ(static_cast<int32_t>(biome), 123010808);
    EXPECT_FALSE(Deeplume::IsKnownEnumValue(Deeplume::WorldGeneration::BiomeMembers, biome));
}
