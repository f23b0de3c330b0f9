#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameRun.h"

// The creature test scenes: walled open water around the egg, with creatures spawned from the pool
// "Wildlife". The jellyfish hatches with one small stroke and then drifts; the hunters find it.
namespace {

const char* kHatch = "0.8 swipe 0.5 0.45 0.5 0.55 0.15";

}  // namespace

// One hunter that kills with a single bite waits beside the egg: once hungry it notices the jellyfish,
// chases it and bites, and the run ends with the hunter's own cause of death.
TEST(CreatureRun, AViperfishCatchesTheJellyfish) {
    GameRun run;
    run.scene = "CreatureHuntTest";
    run.frames = 1100;
    run.input = {kHatch};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Fish")) << run.log;
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    EXPECT_EQ(run.state["Player"]["causeOfDeath"], "Viperfish");
    EXPECT_EQ(run.state["GameManager"]["gameOver"], true);
    EXPECT_EQ(run.state["Fish"]["activeFauna"], 2) << "the hunter and its prey fish are still out";
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}

// The full test scene: hunters of fish and of the jellyfish, prey fish that flee or shield. In 40 s
// some fish are eaten (they leave the active fauna) and a hunter kills the jellyfish with its cause.
TEST(CreatureRun, HuntersEatFishAndKillTheJellyfish) {
    GameRun run;
    run.scene = "CreatureTest";
    run.frames = 2400;
    run.seed = 2;
    run.input = {kHatch};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Fish")) << run.log;
    const auto& fish = run.state["Fish"];
    EXPECT_LT(fish["activeFauna"].get<int>(), 9) << "a hunter ate at least one of the nine";
    int listed = 0;
    for (const auto& [state, count] : fish["states"].items()) listed += count.get<int>();
    EXPECT_EQ(listed, fish["activeFish"].get<int>()) << "every active fish is in one state";
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    const std::set<std::string> hunters = {"Viperfish", "Piranha", "Shark"};
    EXPECT_TRUE(hunters.count(run.state["Player"]["causeOfDeath"].get<std::string>()))
        << run.state["Player"]["causeOfDeath"];
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}
