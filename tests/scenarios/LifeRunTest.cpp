#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

// The life of the walls, played by the real executable from the game scene: the main menu opens the
// controls, the first stroke hatches the jellyfish, and more strokes swim it upward.
namespace {

// Strokes upward, leaning left by `lean` of the screen's width.
void SwimUp(GameRun& run, double from, int strokes, double lean = 0.0) {
    for (int i = 0; i < strokes; ++i)
        run.input.push_back(std::to_string(from + 0.7 * i) + " swipe 0.5 0.45 " + std::to_string(0.5 - lean) +
                            " 0.6 0.15");
}

}  // namespace

// The run starts at the entrance of a narrows chunk as the chunk generator made it. Swimming up and to
// the left, toward the overhang below the crack, the jellyfish comes within reach of the sand worm's
// burrow: the worm lunges, its claws close and drag it down into the burrow, and the run ends there, the
// worm named as its cause.
TEST(LifeRun, TheSandWormBelowTheCrackDragsTheJellyfishIntoItsBurrow) {
    GameRun run;
    run.scene = "WormBurrowTest";
    run.frames = 1500;
    run.seed = 5;
    SwimUp(run, 3.2, 4, 0.05);
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.state["ChunkLoader"]["Chunks"][0]["name"], "U10") << run.state["ChunkLoader"].dump();
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    EXPECT_EQ(run.state["Player"]["causeOfDeath"], "BobbitWorm");
    EXPECT_EQ(run.state["GameManager"]["gameOver"], true);
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}

// A stinging polyp hangs from the ceiling above the egg. The hatching jellyfish rises into its reach; the
// polyp answers with a toxic cloud and a toxic zone out of the pool "System", and the zone poisons it.
TEST(LifeRun, AStingingPolypsToxicZonePoisonsTheJellyfish) {
    GameRun run;
    run.scene = "ToxinTest";
    run.frames = 420;
    run.seed = 3;
    SwimUp(run, 3.2, 2);
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.state["Player"]["poisoned"], true) << run.state["Player"].dump();
    EXPECT_GE(run.state["Pools"]["System"].get<int>(), 1) << "the zone is out";
    EXPECT_EQ(run.state["Player"]["isDead"], false);
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}
