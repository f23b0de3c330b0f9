// Which lifeforms a chunk visit places on its wildlife points: the registry, the spawn cache's tickets
// per biome, the difficulty windows, discovery, the per-biome and per-chunk maxima and the draw itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/InGame/WorldGeneration/Wildlife/LocalWildlifePicker.h"
#include "game/InGame/WorldGeneration/Wildlife/WildlifeSpawnCache.h"
#include "game/Services/Wildlife/Wildlife.h"
#include "tests/support/Sandbox.h"

using namespace Deeplume::WorldGeneration;
using Deeplume::NPC::LifeformConfig;

namespace {

// Biomes as plain integers, because the habitat rows of Spec hold numbers and Make writes the
// biome to JSON as an integer.
constexpr int kReef = static_cast<int>(Biome::Arapoa);
constexpr int kDeep = static_cast<int>(Biome::Wahitapu);

// A short form of a lifeform's configuration. The tests fill it by position, so the order of the
// fields matters: in {"Hidden", 1, {{kReef, 1, 2}}, 10, 0, 0, 0, 0, 20} the 10 is perChunk and the
// 20 is revelation. Fields left out keep their defaults.
struct Spec {
    std::string name;
    int id;
    std::vector<std::array<double, 3>> habitats;  // biome, probability, maximumSpecimens
    int perChunk = 10;
    // The window includes the minimum and excludes the maximum. A maximum of 0 means there is no
    // upper limit.
    int minDifficulty = 0, maxDifficulty = 0;
    // 0 puts the lifeform in the motile lists, 1 in the sessile ones.
    int spawnType = 0;
    // With 0 the template carries the plain name; with 3 it is the name followed by 0, 1 or 2.
    int variants = 0;
    // With 20 the lifeform needs to be discovered before it spawns; with 10 or 30 it spawns
    // without that.
    int revelation = 10;
};

// Goes through JSON and FromJson, so the specs are read by the same parser as real configurations.
// A parse error is recorded as a failure with its text, and a default config is returned so that
// the test can run on.
LifeformConfig Make(const Spec& s) {
    nlohmann::json habitats = nlohmann::json::array();
    for (const auto& h : s.habitats)
        habitats.push_back({{"biome", int(h[0])}, {"probability", h[1]}, {"maximumSpecimens", int(h[2])}});
    nlohmann::json j = {{"lifeformName", s.name},
                        {"uniqueId", s.id},
                        {"revelationMethod", s.revelation},
                        {"spawnType", s.spawnType},
                        {"numberOfVariants", s.variants},
                        {"minimumScale", 0.8},
                        {"maximumScale", 1.2},
                        {"minimumSpawnDifficulty", s.minDifficulty},
                        {"maximumSpawnDifficulty", s.maxDifficulty},
                        {"maximumSpecimensPerChunk", s.perChunk},
                        {"habitats", habitats}};
    std::string error;
    auto config = LifeformConfig::FromJson(j, &error);
    EXPECT_TRUE(config) << error;
    return config ? *config : LifeformConfig();
}

class WildlifePicking : public testsupport::Sandbox {
protected:
    // Builds a cache in which every template exists and discovery is read from the fixture's set
    // at each question, so a test can discover a lifeform after the cache is built. The callback
    // holds the fixture's pointer, so the cache must not outlive the fixture.
    std::unique_ptr<WildlifeSpawnCache> Cache(const std::vector<Spec>& specs) {
        std::vector<LifeformConfig> configs;
        for (const Spec& s : specs) configs.push_back(Make(s));
        auto cache = std::make_unique<WildlifeSpawnCache>(configs);
        cache->templateExists = [](std::string_view) { return true; };
        cache->isLifeformDiscovered = [this](const std::string& n) { return discovered.count(n) > 0; };
        return cache;
    }
    // Turns a ticket list, where an identifier appears once per ticket, into a count per
    // identifier: {1, 1, 2} becomes {1: 2, 2: 1}. This makes the comparison independent of the
    // list's order.
    static std::map<int, int> Counts(const std::vector<int>& tickets) {
        std::map<int, int> c;
        for (int id : tickets) ++c[id];
        return c;
    }
    // Point i lies at x = i, which lets a test tell from the positions whether the order of the
    // points was kept.
    static std::vector<SpawnpointBio> Points(int n, Biome biome) {
        std::vector<SpawnpointBio> p;
        for (int i = 0; i < n; ++i) p.emplace_back(engine::Vector3(float(i), 0, 0), biome);
        return p;
    }
    std::set<std::string> discovered;
};

TEST_F(WildlifePicking, TicketsFollowTheBiomeTheWindowAndTheMaximumPerBiome) {
    // With a probability of 1, a lifeform gets as many tickets as its maximum for the biome:
    // Reefling has 3 on the reef and 1 in the deep. Never has probability 0 and Shy a maximum of
    // 0, so neither may show up. Anchored is sessile and must stay out of the motile lists.
    auto cache = Cache({
        {"Reefling", 1, {{kReef, 1, 3}, {kDeep, 1, 1}}},
        {"Glider", 2, {{kReef, 1, 2}}},
        {"Abyssal", 3, {{kDeep, 1, 4}}},
        {"Late", 4, {{kReef, 1, 2}}, 10, 5, 10},
        {"Never", 5, {{kReef, 0, 5}}},
        {"Shy", 6, {{kReef, 1, 0}}},
        {"Anchored", 7, {{kReef, 1, 2}}, 10, 0, 0, 1},
    });
    struct {
        int difficulty;
        Biome biome;
        std::map<int, int> tickets;
    } cases[] = {
        {0, Biome::Arapoa, {{1, 3}, {2, 2}}},
        {0, Biome::Wahitapu, {{1, 1}, {3, 4}}},
        {4, Biome::Arapoa, {{1, 3}, {2, 2}}},
        {5, Biome::Arapoa, {{1, 3}, {2, 2}, {4, 2}}},  // from 5, inclusive
        {9, Biome::Arapoa, {{1, 3}, {2, 2}, {4, 2}}},
        {10, Biome::Arapoa, {{1, 3}, {2, 2}}},  // until 10, exclusive
        {0, Biome::Kore, {}},                   // nobody lives there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        auto tickets =
            cache->GetLocalWildlifeOfType(LifeformSpawnType::Motile, {c.biome}, c.difficulty, false);
        // The biome asked for has an entry even when nobody lives there; for Kore the list is
        // present but empty.
        ASSERT_EQ(tickets.size(), 1u);
        EXPECT_EQ(Counts(tickets[c.biome]), c.tickets);
    }
    auto sessile = cache->GetLocalWildlifeOfType(LifeformSpawnType::Sessile, {Biome::Arapoa}, 0, false);
    EXPECT_EQ(Counts(sessile[Biome::Arapoa]), (std::map<int, int>{{7, 2}})) << "each type has its own lists";

    // The window starts at 3 and its maximum of 0 sets no limit, so the single ticket is still
    // there at difficulty 100000.
    auto noUpperBound = Cache({{"Old", 1, {{kReef, 1, 1}}, 10, 3, 0}});
    EXPECT_EQ(noUpperBound->GetLocalWildlifeOfType(LifeformSpawnType::Motile, {Biome::Arapoa}, 100000, false)
                  .at(Biome::Arapoa)
                  .size(),
              1u);
}

TEST_F(WildlifePicking, AnUnlockableLifeformSpawnsOnlyOnceDiscovered) {
    auto cache = Cache({{"Hidden", 1, {{kReef, 1, 2}}, 10, 0, 0, 0, 0, 20},
                        {"Seen", 2, {{kReef, 1, 1}}, 10, 0, 0, 0, 0, 10},
                        {"Secret", 3, {{kReef, 1, 1}}, 10, 0, 0, 0, 0, 30}});
    // Asks the cache again at each call, so the second comparison shows that a discovery takes
    // effect without building a new cache.
    auto tickets = [&] {
        return Counts(cache->GetLocalWildlifeOfType(LifeformSpawnType::Motile, {Biome::Arapoa}, 0, false)
                          .at(Biome::Arapoa));
    };
    EXPECT_EQ(tickets(), (std::map<int, int>{{2, 1}, {3, 1}}));
    discovered.insert("Hidden");
    EXPECT_EQ(tickets(), (std::map<int, int>{{1, 2}, {2, 1}, {3, 1}}));
}

TEST_F(WildlifePicking, TheDrawRespectsThePerChunkMaximumAndLeavesTheRestEmpty) {
    // Ten reef points; tickets: 3 of A (at most 1 per chunk), 2 of B, 0 of C (maximum 0 per chunk).
    auto cache =
        Cache({{"A", 1, {{kReef, 1, 3}}, 1}, {"B", 2, {{kReef, 1, 2}}}, {"C", 3, {{kReef, 1, 4}}, 0}});
    // The draw is random, so the limits are checked over many visits. One visit places 1 of A and
    // 2 of B, which makes 3 references for 10 points; A's two other tickets are lost.
    for (int visit = 0; visit < 50; ++visit) {
        auto picked = LocalWildlifePicker::PickLocalWildlife(LifeformSpawnType::Motile, 0, false,
                                                             Points(10, Biome::Arapoa), *cache);
        std::map<std::string, int> n;
        for (const auto& r : picked) ++n[r.name];
        ASSERT_EQ(n["A"], 1);
        ASSERT_EQ(n["B"], 2);
        ASSERT_EQ(n.count("C"), 0u) << "its tickets are drawn and thrown away";
        ASSERT_EQ(picked.size(), 3u) << "fewer tickets than points: the rest stay empty";
        // In the order of the points, whatever order they were visited in.
        ASSERT_TRUE(std::is_sorted(
            picked.begin(), picked.end(),
            [](const SpawnReference& a, const SpawnReference& b) { return a.position.x < b.position.x; }));
    }
    // With no tickets left the draw answers -1, which stands for no lifeform and is no valid
    // identifier here.
    std::vector<int> empty;
    std::unordered_map<int, int> counts;
    EXPECT_EQ(LocalWildlifePicker::PickRandomLocalLifeformID(empty, *cache, counts), -1);
}

TEST_F(WildlifePicking, ReferencesCarryTheTemplateScaleAndFacing) {
    auto cache = Cache({{"Plain", 1, {{kReef, 1, 5}}},
                        {"Striped", 2, {{kDeep, 1, 5}}, 10, 0, 0, 0, 3},
                        {"Anemone", 3, {{kReef, 1, 5}}, 10, 0, 0, 1}});
    std::set<std::string> names;
    // Each visit fills both points, since Striped has five tickets, which gives 80 references in
    // all. That is plenty for each of the three variants to appear, and no other name may, as
    // Plain and Anemone do not live in this biome.
    for (int visit = 0; visit < 40; ++visit) {
        auto picked = LocalWildlifePicker::PickLocalWildlife(LifeformSpawnType::Motile, 0, false,
                                                             Points(2, Biome::Wahitapu), *cache);
        for (const auto& r : picked) names.insert(r.name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Striped0", "Striped1", "Striped2"}));

    auto plain = LocalWildlifePicker::PickLocalWildlife(LifeformSpawnType::Motile, 0, false,
                                                        Points(1, Biome::Arapoa), *cache);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].name, "Plain");
    // Motile life is placed upright, as its spawnpoints carry no rotation.
    EXPECT_EQ(plain[0].rotation, engine::Quaternion::identity());
    EXPECT_GE(plain[0].scale.x, 0.8f);
    EXPECT_LE(plain[0].scale.x, 1.2f);
    // One factor is drawn within the configured 0.8 to 1.2 and used for both axes, so the
    // proportions are kept.
    EXPECT_EQ(plain[0].scale.x, plain[0].scale.y);

    engine::Quaternion wall = engine::Quaternion::Euler(0, 0, 90);
    // Sessile points carry a rotation besides the position and biome, and a separate overload of
    // the picker takes them.
    std::vector<SpawnpointRotBio> onWall{{engine::Vector3(2, 3, 0), wall, Biome::Arapoa}};
    auto sessile =
        LocalWildlifePicker::PickLocalWildlife(LifeformSpawnType::Sessile, 0, false, onWall, *cache);
    ASSERT_EQ(sessile.size(), 1u);
    EXPECT_EQ(sessile[0].name, "Anemone");
    EXPECT_EQ(sessile[0].rotation, wall) << "sessile life keeps the rock's facing";
}

TEST_F(WildlifePicking, ALifeformWithoutATemplateIsSkippedWithOneLine) {
    auto cache = Cache({{"Unmade", 1, {{kReef, 1, 5}}}});
    // Replaces the answer set up by Cache, so that this one name has no template.
    cache->templateExists = [](std::string_view name) { return name != "Unmade"; };
    engine::LogCapture log;
    // Each visit offers four points to five tickets, so the missing template is met again and
    // again; the count below shows that it is still logged only once.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(LocalWildlifePicker::PickLocalWildlife(LifeformSpawnType::Motile, 0, false,
                                                           Points(4, Biome::Arapoa), *cache)
                        .empty());
    int lines = 0;
    for (const auto& [level, line] : log.Lines()) lines += line.find("'Unmade'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(WildlifePicking, TheRegistryFindsByNameAndRefusesABrokenList) {
    Deeplume::Core::Wildlife registry({Make({"Heru", 102, {{kReef, 1, 1}}}), Make({"Kotiri", 103, {}})});
    ASSERT_NE(registry.GetLifeform("Kotiri"), nullptr);
    EXPECT_EQ(registry.GetLifeform("Kotiri")->UniqueId(), 103);
    EXPECT_EQ(registry.GetLifeform("Nobody"), nullptr);
    EXPECT_TRUE(registry.RefusalReason().empty());

    // Each reason is only a part of the expected message. Every list contains Heru, so the lookup
    // after the refusal shows that the whole list is dropped and not just the repeated entry.
    struct {
        const char* what;
        std::vector<Spec> specs;
        const char* reason;
    } broken[] = {
        {"a name twice", {{"Heru", 1, {}}, {"Heru", 2, {}}}, "name 'Heru' is used twice"},
        {"an identifier twice",
         {{"Heru", 1, {}}, {"Kotiri", 1, {}}},
         "identifier 1 of 'Kotiri' is used twice"},
        {"a biome twice", {{"Heru", 1, {{kReef, 1, 1}, {kReef, 0.5, 2}}}}, "'Heru' lists the biome"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        std::vector<LifeformConfig> configs;
        // Each config parses without error on its own, even the one naming a biome twice; it is
        // the registry that refuses them.
        for (const Spec& s : b.specs) configs.push_back(Make(s));
        // Capturing starts before the registry is built, because the message is logged during
        // construction.
        engine::LogCapture log;
        Deeplume::Core::Wildlife refused(configs);
        EXPECT_NE(refused.RefusalReason().find(b.reason), std::string::npos) << refused.RefusalReason();
        EXPECT_TRUE(refused.Lifeforms().empty());
        EXPECT_EQ(refused.GetLifeform("Heru"), nullptr);
        EXPECT_TRUE(log.Contains("cannot be registered"));
    }
}

}  // namespace
