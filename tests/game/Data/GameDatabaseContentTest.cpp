/*
 * Checks the shipped game data, not the loading code: the real content is read once into a static
 * database, and the tests only read it after that. SetUp stops a test when that load failed, so
 * the bodies can go straight to the records. The tests tie the data to what code relies on: ids
 * and names used elsewhere, icon letters, variant counts. They also hold balance rules, counting
 * prey, predators and plants per biome and predators per difficulty. Find, IsPredator and Spawns
 * give these counts one shared meaning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/Services/Data/GameDatabase.h"
#include "tovek/ExtensionMethods/IntExtensions.h"

using Deeplume::NPC::LifeformAttitudeTowardsPlayer;
using Deeplume::NPC::LifeformConfig;
using Deeplume::WorldGeneration::Biome;
using Deeplume::WorldGeneration::LifeformSpawnType;

namespace {

class GameDatabaseContent : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The log capture lives only in this function,
    // so the error count covers the load and nothing a later test logs. The results are static
    // because googletest makes a new fixture object for each test.
    static void SetUpTestSuite() {
        engine::LogCapture log;
        loaded = db.LoadFromContent();
        errors = log.Count(engine::LogLevel::Error);
    }
    // A fatal failure in SetUp makes googletest skip the test body, so a failed load does not lead
    // to reads of an empty database.
    void SetUp() override { ASSERT_TRUE(loaded) << "the real database does not load"; }

    // Linear search by exact name. The pointer goes into the database's own list, and null means
    // no such name, so a test that dereferences the result at once needs the name to be present.
    static const LifeformConfig* Find(const std::string& name) {
        for (const auto& l : db.Lifeforms())
            if (l.LifeformName() == name) return &l;
        return nullptr;
    }
    // Both attitudes count as predators; a lifeform with another attitude is sorted into prey or
    // plants by its spawn type.
    static bool IsPredator(const LifeformConfig& l) {
        return l.AttitudeTowardsPlayer() == LifeformAttitudeTowardsPlayer::Hostile ||
               l.AttitudeTowardsPlayer() == LifeformAttitudeTowardsPlayer::Harassing;
    }
    // True when a chunk may hold at least one specimen and some habitat has both a chance and a
    // maximum above 0. A habitat with probability 0.5 but maximum 0 does not count, and an empty
    // habitat list gives false. Which biome the habitat names plays no part here.
    static bool Spawns(const LifeformConfig& l) {
        if (l.MaximumSpecimensPerChunk() <= 0) return false;
        return std::any_of(l.Habitats().begin(), l.Habitats().end(),
                           [](const auto& h) { return h.Probability() > 0 && h.MaximumSpecimens() > 0; });
    }

    static inline GameDatabase db;
    static inline bool loaded = false;
    static inline int errors = 0;
};

}  // namespace

TEST_F(GameDatabaseContent, LoadsCleanly) {
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(db.IsLoaded());
}

TEST_F(GameDatabaseContent, HoldsTheEightAbilitiesWithTheirLegacyIds) {
    const std::map<std::string, std::string> legacyIds{
        {"Antidote", "AP"},  {"Antiparasite", "APa"}, {"LightBoost", "LB"}, {"Magnet", "PM"},
        {"Shockwave", "SW"}, {"SpeedBoost", "SB"},    {"Stun", "SF"},       {"Supersense", "SS"}};
    // Equal sizes together with the lookup of each name catch a missing ability as well as an
    // added one, as long as no name repeats.
    ASSERT_EQ(db.abilities.size(), legacyIds.size());
    for (const auto& a : db.abilities) {
        auto it = legacyIds.find(a.name);
        // Fatal, because the next line reads through the iterator, which must not be end().
        ASSERT_NE(it, legacyIds.end()) << a.name;
        EXPECT_EQ(a.id, it->second) << a.name;
        EXPECT_GT(a.price, 0) << a.name;
    }
}

TEST_F(GameDatabaseContent, JellyfishStartWithTheFreeStarterAndPlayDifferently) {
    ASSERT_FALSE(db.jellyfishes.empty());
    EXPECT_EQ(db.jellyfishes[0].name, "Karumoana");
    EXPECT_EQ(db.jellyfishes[0].price, 0);
    std::set<std::string> names;
    std::set<std::tuple<float, float, float, float, float, bool>> builds;
    for (const auto& j : db.jellyfishes) {
        names.insert(j.name);
        // The insert reports false when the same six values are already in the set. Two jellyfish
        // that differ only in name or price therefore fail, while the smallest difference in one
        // float is enough to pass.
        EXPECT_TRUE(
            builds.insert({j.size, j.speed, j.resistance, j.brightness, j.lifetime, j.poisonImmunity}).second)
            << j.name << " plays like another jellyfish";
    }
    // Older saved games unlock these by name.
    for (const char* legacy : {"Karuirapa", "Kirimiru", "Mahanaiti", "Manawanui", "Rimakopi"})
        EXPECT_TRUE(names.count(legacy)) << legacy;
}

TEST_F(GameDatabaseContent, HoldsEveryLifeformThatCodeOrOldSavesName) {
    // Older saved games' fauna and flora keys, under their current names ("RangaRanga" became
    // "Rangaranga"), and the lifeforms that game code discovers by name.
    const char* names[] = {"Anahera",   "Heru",        "Hikukiore",   "Honumara",    "Ikakina",
                           "Karapoga",  "Kotiri",      "Koupaihana",  "Kraga",       "Kutukuura",
                           "Makonui",   "Makotaipo",   "Makuru",      "Mapura",      "Matakohatu",
                           "Momona",    "Mutamara",    "Nakahika",    "Nanakia",     "Nimoari",
                           "Nimoariti", "Nogohika",    "Opupu",       "Parakuka",    "Patapaihana",
                           "Piripi",    "Purapaari",   "Rangaranga",  "Roimatapera", "Taeroporo",
                           "Tarakona",  "Taringanui",  "Tokitaki",    "Uganga",      "Unamaene",
                           "Wakakakao", "Areongero",   "Harorekino",  "Humenganui",  "Iatukuwetu",
                           "Mahanahae", "Mamaitapu",   "Nagaratua",   "Nenewiti",    "Nikaukau",
                           "Ramamate",  "Ramapingore", "Ringamariko", "Totokupiapia"};
    for (const char* name : names) EXPECT_TRUE(Find(name)) << name;

    // Compared as a whole set, so a fourth Unlockable lifeform fails just as a missing one does.
    std::set<std::string> unlockable;
    for (const auto& l : db.Lifeforms())
        if (l.LifeformRevelationMethod() == RevelationMethod::Unlockable) unlockable.insert(l.LifeformName());
    EXPECT_EQ(unlockable, (std::set<std::string>{"Anahera", "Honumara", "Matakohatu"}));
    // Discovery by name has no effect on an Unlockable lifeform, so the ones that code discovers
    // this way must stay Discoverable.
    for (const char* byName : {"Mutamara", "Mapura", "Ramapingore"})
        EXPECT_EQ(Find(byName)->LifeformRevelationMethod(), RevelationMethod::Discoverable) << byName;
}

TEST_F(GameDatabaseContent, EveryNameHasAnIconAtlas) {
    // One letter per atlas, matched against the first letter of the name. C, E, J, L, Q, X, Y and
    // Z are absent, so a new lifeform starting with one of them fails until an atlas and its
    // letter are added. front() needs a non-empty name.
    const std::string atlasLetters = "ABDFGHIKMNOPRSTUVW";
    for (const auto& l : db.Lifeforms())
        EXPECT_NE(atlasLetters.find(l.LifeformName().front()), std::string::npos) << l.LifeformName();
}

TEST_F(GameDatabaseContent, EveryBiomeHasPreyPredatorsAndPlants) {
    for (const auto& member : Deeplume::WorldGeneration::BiomeMembers) {
        int prey = 0, predators = 0, earlyPredators = 0, plants = 0;
        for (const auto& l : db.Lifeforms()) {
            bool lives = std::any_of(l.Habitats().begin(), l.Habitats().end(), [&](const auto& h) {
                return h.Biome() == member.value && h.Probability() > 0;
            });
            // The habitat test above looks at this biome alone; Spawns adds the limit per chunk.
            // Unlockable lifeforms are left out even when they list a habitat.
            if (!lives || !Spawns(l) || l.LifeformRevelationMethod() == RevelationMethod::Unlockable)
                continue;
            // Attitude is tested before spawn type, so a hostile lifeform that does not move
            // counts as a predator and not as a plant.
            if (IsPredator(l)) {
                ++predators;
                // Early predators are part of the predator count, so one creature can help to meet
                // both minimums. A minimum difficulty of 6 still counts, 7 does not.
                if (l.MinimumSpawnDifficulty() <= 6) ++earlyPredators;
            } else if (l.SpawnType() == LifeformSpawnType::Motile) {
                ++prey;
            } else {
                ++plants;
            }
        }
        EXPECT_GE(prey, 2) << member.name;
        EXPECT_GE(predators, 3) << member.name;
        EXPECT_GE(earlyPredators, 1) << member.name;
        EXPECT_GE(plants, 2) << member.name;
    }
}

TEST_F(GameDatabaseContent, DangerGrowsWithDifficulty) {
    int total = 0;
    for (const auto& l : db.Lifeforms()) total += IsPredator(l) && Spawns(l);
    // Below any possible count, so the comparison passes at difficulty 0, where no predator may be
    // open.
    int previous = -1;
    for (int difficulty = 0; difficulty <= 60; ++difficulty) {
        int open = 0;
        for (const auto& l : db.Lifeforms())
            if (IsPredator(l) && Spawns(l) &&
                Tovek::Extensions::IntExtensions::IsBetweenZeroNoMax(difficulty, l.MinimumSpawnDifficulty(),
                                                                     l.MaximumSpawnDifficulty()))
                ++open;
        if (difficulty < 2) {
            EXPECT_EQ(open, 0) << "the first chunks are safe";
        }
        // A predator whose window closes must be matched by another that opens at the same step:
        // going from 5 open to 4 fails.
        EXPECT_GE(open, previous) << "fewer predators at difficulty " << difficulty;
        previous = open;
    }
    // After the loop this is the count at difficulty 60, so every spawning predator must be open
    // there at the same time.
    EXPECT_EQ(previous, total);
    // Keeps the checks above from passing on data with few or no predators.
    EXPECT_GE(total, 15);
}

TEST_F(GameDatabaseContent, PlacedLifeformsDoNotSpawnFromTheRegistry) {
    // These come from their own templates and spawners ("BulbFish", the giant jaws, the giant anemone,
    // the plantern); a habitat would ask the Wildlife pool for a template of their lifeform name.
    for (const char* placed : {"Mapura", "Mutamara", "Humenganui", "Ramapingore"})
        EXPECT_TRUE(Find(placed)->Habitats().empty()) << placed;
}

TEST_F(GameDatabaseContent, DecorationPlantsHaveTheDecorationSpawnersVariants) {
    // The decoration spawner and the registry place the same numbered templates of the Wildlife pool.
    const std::map<std::string, int> variants{{"Nagaratua", 3}, {"Iatukuwetu", 2}, {"Ringamariko", 3},
                                              {"Nenewiti", 2},  {"Nikaukau", 0},   {"Mamaitapu", 2}};
    // The counts must match exactly, 0 for Nikaukau included, so adding a numbered template means
    // changing the record and this map together.
    for (const auto& [name, count] : variants) EXPECT_EQ(Find(name)->NumberOfVariants(), count) << name;
}
