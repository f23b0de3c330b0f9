#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

// The hazards' test scene, played by the real executable: the jellyfish hatches in a current that rises
// from two vents, and the hot bubbles the current carries burn it until its light is gone.
TEST(HazardsRun, HotBubblesRidingACurrentBurnTheJellyfishToDeath) {
    GameRun run;
    run.scene = "HazardsTest";
    run.frames = 1500;
    run.seed = 5;
    // The main menu takes the first stroke; the second hatches the jellyfish.
    run.input = {"0.8 swipe 0.5 0.45 0.5 0.55 0.15", "3.2 swipe 0.5 0.45 0.5 0.55 0.15"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    EXPECT_EQ(run.state["Player"]["causeOfDeath"], "Bubble");
    EXPECT_EQ(run.state["GameManager"]["gameOver"], true);
    EXPECT_GT(run.state["Player"]["position"][1].get<double>(), -3.0)
        << "carried up, not sunk onto the vents";
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}
