#include <gtest/gtest.h>

#include "GameRun.h"

TEST(Executable, HeadlessRunWritesTheStateSnapshot) {
    GameRun run;
    run.scene = "Placeholder";
    run.frames = 30;
    run.input = {"# a comment", "0.1 tap 0.5 0.5", "not a line", "0.2 key Space"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_EQ(run.state["frames"], 30);
    EXPECT_NEAR(run.state["realtime"].get<double>(), 0.5, 1e-3);
}

TEST(Executable, QuitEventEndsTheRunEarly) {
    GameRun run;
    run.scene = "Placeholder";
    run.frames = 1000;
    run.input = {"0.25 quit"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_LT(run.state["frames"].get<int>(), 100);
}

TEST(Executable, UnknownFlagIsRefused) {
    GameRun run;
    EXPECT_EQ(run.Run({"--bogus"}), 2);
    EXPECT_NE(run.log.find("--bogus"), std::string::npos);
}
