#include <gtest/gtest.h>

#include "GameRun.h"

// Until the game-over window exists, a touch after a game over replays: the hub resets the run and the
// jellyfish waits in its egg at the origin again.
TEST(Replay, ATouchAfterTheGameOverResetsTheRun) {
    struct Case {
        const char* name;
        bool touch;
        bool gameOver;
        bool dead;
    } cases[] = {
        {"without a touch the run stays over", false, true, true},
        {"a tap replays", true, false, false},
    };
    for (auto& c : cases) {
        GameRun run;
        run.scene = "OpenWaterTest";
        run.frames = 1100;
        // Hatch, swim left to the spikes on the floor.
        run.input = {"3.0 swipe 0.5 0.3 0.5 0.7 0.15", "3.8 swipe 0.3 0.5 0.1 0.5 0.15",
                     "4.6 swipe 0.3 0.5 0.1 0.5 0.15", "5.4 swipe 0.3 0.5 0.1 0.5 0.15",
                     "6.2 swipe 0.5 0.7 0.5 0.3 0.15", "7.0 swipe 0.5 0.7 0.5 0.3 0.15",
                     "7.8 swipe 0.5 0.7 0.5 0.3 0.15", "8.6 swipe 0.5 0.7 0.5 0.3 0.15"};
        if (c.touch) run.input.push_back("15 tap 0.5 0.5");
        ASSERT_EQ(run.Run(), 0) << run.log;
        ASSERT_TRUE(run.state.contains("Player")) << run.log;
        EXPECT_EQ(run.state["GameManager"]["gameOver"], c.gameOver) << c.name;
        EXPECT_EQ(run.state["Player"]["isDead"], c.dead) << c.name;
        EXPECT_EQ(run.prefs["GP"], 1) << c.name;
        if (c.touch) {
            EXPECT_EQ(run.state["Player"]["hatched"], false) << "back in the egg";
        }
    }
}
