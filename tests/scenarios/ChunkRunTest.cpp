#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

// The real game scene on a start chunk: hatch, swim straight up through the start chunk's exit, let the
// next chunk load beside it, swim into it.
TEST(ChunkRun, SwimmingUpOutOfTheStartChunkLoadsTheNextAndEnteringItLeavesTheStartBehind) {
    GameRun run;
    run.scene = "Survival_Legacy";
    run.frames = 900;
    for (int i = 0; i < 12; ++i)
        run.input.push_back(std::to_string(1.0 + 0.7 * i) + " swipe 0.5 0.3 0.5 0.7 0.15");
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("ChunkLoader")) << run.log;
    const auto& chunks = run.state["ChunkLoader"];
    ASSERT_EQ(chunks["ActiveChunks"].size(), 1u) << chunks.dump() << "\n" << run.log;
    std::string entered = chunks["ActiveChunks"][0];
    EXPECT_EQ(entered[0], 'U') << "the start chunk's exit leads up";
    EXPECT_EQ(chunks["Difficulty"], 1) << "one new chunk entered";
    EXPECT_EQ(chunks["UpChunks"], 26) << "its number is out of the free list while it is loaded";
    EXPECT_EQ(chunks["ConnectorsLoading"], 0);
    EXPECT_EQ(run.state["GameManager"]["difficulty"], 1);
    EXPECT_GT(run.state["Player"]["position"][1].get<double>(), 16.0) << "past the next chunk's entrance";
    EXPECT_EQ(run.state["Player"]["isDead"], false);
}
