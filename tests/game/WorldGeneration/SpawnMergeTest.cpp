// What one chunk visit brings: the variants picked by difficulty, the star rarity, the prey thinning and
// the merge of the groups into the spawner's queues.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpointPickerAndMerger.h"
#include "tests/support/Sandbox.h"

using namespace Deeplume::WorldGeneration;
using engine::Vector3;

namespace {

class SpawnMerge : public testsupport::Sandbox {};

// Counts the lines that contain the text, not its occurrences: a line containing it twice counts
// once.
size_t LinesWith(const engine::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const auto& [level, line] : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
}

// All the elements share the group's name, so a test can tell from the merged result which group
// they came from.
ChunkSpawnpoints GroupWithFixed(const std::string& name, int count = 1) {
    ChunkSpawnpoints g;
    for (int i = 0; i < count; ++i)
        g.FixedElements.emplace_back(name, Vector3(float(i), 0, 0), Vector3::one());
    return g;
}

// Lists the difficulties a variant name must accept and those it must reject; an empty list checks
// nothing on that side.
struct VariantCase {
    const char* name;
    std::vector<int> qualify;
    std::vector<int> refuse;
};

// The name gives a minimum, included, and a maximum, excluded: "3/8" accepts 3 to 7. A maximum of
// 0 means no upper limit, while one at or below the minimum, as in "9/4", leaves the minimum
// alone. A name without a slash such as "Rocks" accepts any difficulty, even a negative one.
const VariantCase kVariants[] = {
    {"3/8", {3, 5, 7}, {2, 8, 100}},
    {"5/5", {5}, {4, 6}},  // an empty range stands for its minimum alone
    {"9/4", {9}, {8, 10}},
    {"4/0", {4, 50, 100000}, {0, 3}},
    {"Rocks", {-3, 0, 7, 500}, {}},
    {"2/6_Z", {}, {2, 4}},  // zen variants wait for a mode the game never turns on
    {"_Z", {}, {0, 10}},
    {"3/", {}, {0, 3, 10}},  // an unreadable range never qualifies
    {"a/5", {}, {0, 3, 10}},
};

TEST_F(SpawnMerge, AVariantQualifiesWithinTheRangeOfItsName) {
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.name);
        ChunkVaryingAreaVariant v(c.name, {});
        for (int d : c.qualify) EXPECT_TRUE(v.CheckCondition(d, false)) << "difficulty " << d;
        for (int d : c.refuse) EXPECT_FALSE(v.CheckCondition(d, false)) << "difficulty " << d;
    }
    // Starting from -1 shows that a name without a range still writes both values, setting them to
    // 0 while returning false.
    int min = -1, max = -1;
    EXPECT_FALSE(ChunkVaryingAreaVariant::ParseDifficultyRange("Rocks", min, max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    // The excluded maximum is raised to 6, so that the range 5 to 6 holds exactly the difficulty
    // 5.
    EXPECT_TRUE(ChunkVaryingAreaVariant::ParseDifficultyRange("5/5", min, max));
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 6);
}

TEST_F(SpawnMerge, AnAreaPicksAmongItsQualifyingVariantsOrFallsBackToItsFirst) {
    // At difficulty 5 the first variant is out of range and the other two qualify. Over 400 draws
    // each should come up about 200 times with a deviation of 10, so more than 140 is a wide
    // margin.
    ChunkVaryingArea area({ChunkVaryingAreaVariant("0/3", GroupWithFixed("Early")),
                           ChunkVaryingAreaVariant("3/0", GroupWithFixed("Late")),
                           ChunkVaryingAreaVariant("2/0", GroupWithFixed("Mid"))});
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) seen[area.PickVariant(5, false).FixedElements[0].name]++;
    EXPECT_EQ(seen.count("Early"), 0u);
    EXPECT_GT(seen["Late"], 140);
    EXPECT_GT(seen["Mid"], 140);

    // Difficulty 3 lies below both ranges, so no variant qualifies and the first in the list is
    // used.
    ChunkVaryingArea outside({ChunkVaryingAreaVariant("10/20", GroupWithFixed("First")),
                              ChunkVaryingAreaVariant("20/30", GroupWithFixed("Second"))});
    EXPECT_EQ(outside.PickVariant(3, false).FixedElements[0].name, "First");

    engine::LogCapture log;
    // The same empty area is asked twice: both answers are empty groups, but only the first logs a
    // line.
    ChunkVaryingArea empty;
    EXPECT_TRUE(empty.PickVariant(0, false).empty());
    EXPECT_TRUE(empty.PickVariant(0, false).empty());
    EXPECT_EQ(LinesWith(log, "an area without variants adds nothing"), 1u) << "reported once";
}

TEST_F(SpawnMerge, StarRarityFallsFromSixTenthsToFourTenths) {
    // The rarity falls evenly between difficulty 0 and 200, so 100 gives 0.6 - 0.1 = 0.5, and it
    // stays at the end values outside that span.
    struct {
        int difficulty;
        float rarity;
    } cases[] = {{-10, 0.6f}, {0, 0.6f}, {100, 0.5f}, {200, 0.4f}, {5000, 0.4f}};
    for (auto c : cases)
        EXPECT_NEAR(ChunkSpawnpointPickerAndMerger::GetStarRarity(c.difficulty), c.rarity, 1e-6)
            << c.difficulty;

    ChunkSpawnpoints stars;
    stars.StarSpawnpoints.resize(4000);
    // The share of stars kept is one minus the rarity: 1 - 0.6 = 0.4 at difficulty 0 and 0.6 at
    // 200. With 4000 stars the deviation is below 0.008, so a tolerance of 0.03 rarely fails by
    // chance.
    for (auto [difficulty, share] : {std::pair{0, 0.4}, {200, 0.6}}) {
        size_t used =
            ChunkSpawnpointPickerAndMerger::PickAndMerge(difficulty, false, stars, {}).StarSpawnpoints.size();
        EXPECT_NEAR(double(used) / 4000, share, 0.03) << "difficulty " << difficulty;
    }
}

TEST_F(SpawnMerge, PreyThinningKeepsAboutHalfAndTopsUpTheRest) {
    // A point is chosen when its draw is above 0.3. When fewer than half are chosen, up to two
    // unchosen points are added: 4 of 10 becomes 6, and 0 of 2 becomes 2, while 5 of 10 stays. For
    // a single point half rounds down to 0, so a failed draw adds nothing.
    struct {
        const char* what;
        int positions;
        std::vector<float> draws;
        size_t placed;
    } cases[] = {
        {"one point, failed draw", 1, {0.1f}, 0},
        {"one point, passed draw", 1, {0.9f}, 1},
        {"two points, none chosen", 2, {0.1f, 0.2f}, 2},
        {"ten points, four chosen", 10, {0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f}, 6},
        {"ten points, five chosen", 10, {0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f}, 5},
        {"a draw of exactly 0.3 fails", 2, {0.3f, 0.31f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vector3> points;
        for (int i = 0; i < c.positions; ++i) points.emplace_back(float(i), 0, 0);
        size_t next = 0;
        // The draws come from the case's list instead of the random generator. Asking for too many
        // throws through at(), and asking for too few is caught by comparing next with the list's
        // size.
        auto kept = ChunkSpawnpointPickerAndMerger::ThinPrey(points, [&] { return c.draws.at(next++); });
        EXPECT_EQ(next, c.draws.size()) << "one draw per point, no more";
        ASSERT_EQ(kept.size(), c.placed);
        // The chosen first, in walk order, then the top-up in the list's order.
        if (c.positions == 10 && c.placed == 6) {
            std::vector<float> xs;
            for (auto& p : kept) xs.push_back(p.x);
            // Points 0, 2, 4 and 6 drew 0.9; the top-up then takes 1 and 3, the first two left
            // over.
            EXPECT_EQ(xs, (std::vector<float>{0, 2, 4, 6, 1, 3}));
        }
    }
}

TEST_F(SpawnMerge, TheBaseGroupComesFirstThenEachAreasPick) {
    ChunkSpawnpoints base = GroupWithFixed("Base", 2);
    base.Boulders.emplace_back("Boulder_00", Vector3(), Vector3::one());
    EXPECT_EQ(ChunkSpawnpointPickerAndMerger::PickAndMerge(0, false, base, {}).FixedElements.size(), 2u)
        << "no areas: the base group alone";

    // The second area has no variants and adds nothing. At difficulty 4 the third area refuses
    // "0/1" and takes "1/0", so the merged names end with A and C.
    std::vector<ChunkVaryingArea> areas{
        ChunkVaryingArea({ChunkVaryingAreaVariant("any", GroupWithFixed("A"))}), ChunkVaryingArea(),
        ChunkVaryingArea({ChunkVaryingAreaVariant("0/1", GroupWithFixed("B")),
                          ChunkVaryingAreaVariant("1/0", GroupWithFixed("C"))})};
    ChunkSpawnReferencesQueues q = ChunkSpawnpointPickerAndMerger::PickAndMerge(4, false, base, areas);
    std::vector<std::string> names;
    for (const auto& r : q.FixedElements) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Base", "A", "C"}));
    EXPECT_EQ(q.Boulders.size(), 1u);
    EXPECT_TRUE(q.MotileWildlife.empty()) << "no registry, no wildlife";
}

TEST_F(SpawnMerge, TheSameSeedReplaysTheSameVisit) {
    ChunkSpawnpoints base;
    for (int i = 0; i < 12; ++i) {
        base.PreySpawnpoints.emplace_back(float(i), 0, 0);
        base.StarSpawnpoints.push_back({});
        base.StarSpawnpoints.back().position = {float(i), 1, 0};
    }
    auto visit = [&] {
        // The seed is set inside the visit, so both calls start from the same generator state.
        engine::Random::InitState(7);
        ChunkSpawnReferencesQueues q = ChunkSpawnpointPickerAndMerger::PickAndMerge(20, false, base, {});
        std::vector<float> xs;
        for (auto& p : q.PreySpawnpoints) xs.push_back(p.x);
        // The offset of 100 keeps stars, at 100 to 111, apart from prey, at 0 to 11, so a mix-up
        // between the two queues would show.
        for (auto& s : q.StarSpawnpoints) xs.push_back(100 + s.position.x);
        return xs;
    };
    EXPECT_EQ(visit(), visit());
}

}  // namespace
