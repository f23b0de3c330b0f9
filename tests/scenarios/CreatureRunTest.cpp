#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameRun.h"

// The creature test scenes: walled open water around the egg, with creatures spawned from the pool
// "Wildlife". The jellyfish hatches with one small stroke and then drifts; the hunters find it.
namespace {

const char* kHatch = "0.8 swipe 0.5 0.45 0.5 0.55 0.15";

}  // namespace

// An anglerfish sleeps beside the egg: the jellyfish drifting close wakes it, it drifts nearer, then
// chases and kills with one bite, and the run ends with the anglerfish's own cause of death.
TEST(CreatureRun, AnAnglerfishCatchesTheJellyfish) {
    GameRun run;
    run.scene = "CreatureHuntTest";
    run.frames = 1100;
    run.input = {kHatch};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Fish")) << run.log;
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    EXPECT_EQ(run.state["Player"]["causeOfDeath"], "Anglerfish");
    EXPECT_EQ(run.state["GameManager"]["gameOver"], true);
    EXPECT_EQ(run.state["Fish"]["activeFauna"], 2) << "the hunter and its prey fish are still out";
    EXPECT_EQ(run.state["AnglerFish"]["states"]["attacking"], 1) << "its hunt ends with the killing bite";
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}

// The full test scene: hunters of fish and of the jellyfish, prey fish that flee or shield. Over 30 s
// (too short for the darkness to kill) hunters eat fish, which leave the active fauna, and in most runs
// a hunter kills the jellyfish, always under its own cause of death.
TEST(CreatureRun, HuntersEatFishAndKillTheJellyfish) {
    const std::set<std::string> hunters = {"Anglerfish", "Piranha", "Shark"};
    int kills = 0, meals = 0;
    const unsigned seeds[] = {4, 6, 7, 8, 9, 10};
    for (unsigned seed : seeds) {
        GameRun run;
        run.scene = "CreatureTest";
        run.frames = 1800;
        run.seed = seed;
        run.input = {kHatch};
        ASSERT_EQ(run.Run(), 0) << run.log;
        ASSERT_TRUE(run.state.contains("Fish")) << run.log;
        const auto& fish = run.state["Fish"];
        if (fish["activeFauna"].get<int>() < 9) ++meals;
        int listed = 0;
        for (const auto& [state, count] : fish["states"].items()) listed += count.get<int>();
        EXPECT_EQ(listed, fish["activeFish"].get<int>()) << "every active fish is in one state";
        if (run.state["Player"]["isDead"] == true) {
            ++kills;
            EXPECT_TRUE(hunters.count(run.state["Player"]["causeOfDeath"].get<std::string>()))
                << seed << ": " << run.state["Player"]["causeOfDeath"];
        }
        EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    }
    EXPECT_GE(kills, 3) << "hunters catch the jellyfish in most runs";
    EXPECT_GE(meals, 3) << "hunters eat fish in most runs";
}
