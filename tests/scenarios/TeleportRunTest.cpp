#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameRun.h"

// The game scene with an exit hole just above the egg: hatch, swim up into the hole, come out in a
// teleport chunk at the world's origin with the screen faded back in, and swim on.
TEST(TeleportRun, SwimmingIntoAnExitHoleGoesOnInATeleportChunkAtTheOrigin) {
    GameRun run;
    run.scene = "TeleportTest";
    run.frames = 600;
    for (int i = 0; i < 6; ++i)
        run.input.push_back(std::to_string(1.0 + 0.6 * i) + " swipe 0.5 0.3 0.5 0.7 0.15");
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("ChunkLoader")) << run.log;
    const auto& chunks = run.state["ChunkLoader"];
    ASSERT_EQ(chunks["ActiveChunks"].size(), 1u) << chunks.dump() << "\n" << run.log;
    std::string arrival = chunks["ActiveChunks"][0];
    EXPECT_TRUE(arrival[0] == 'T' || arrival[0] == 'P') << arrival;
    EXPECT_EQ(chunks["teleport"]["currentLoadState"], "Finished");
    EXPECT_EQ(chunks["teleport"]["newChunk"], arrival);
    EXPECT_EQ(chunks["Difficulty"], 0) << "a teleport is no step of difficulty";
    const auto& at = run.state["Player"]["position"];
    EXPECT_LT(std::hypot(at[0].get<double>(), at[1].get<double>()), 10.0) << "near the origin, not the hole";
    EXPECT_EQ(run.state["Player"]["isDead"], false);
    EXPECT_LT(run.state["UserInterfaceController"]["blackMask"].get<double>(), 0.05) << "faded back in";
}
