#include <gtest/gtest.h>

#include "GameRun.h"

// The hub test scene scores 3 points, grants 3 stars, ends the run at 1.5 s and restarts it at 2.5 s.
TEST(HubRun, GameOverThenRestartResetsTheRunAndKeepsProgress) {
    struct Case {
        long long frames;
        bool gameOver;
        int score;
        int stars;
    } cases[] = {
        {50, false, 3, 5},    // 0.8 s: scored, only the start gift in the wallet
        {120, true, 3, 11},   // 2 s: over, score kept for the game-over screen; 3 stars granted, doubled
        {300, false, 0, 11},  // 5 s: reset, the stars stay
    };
    for (auto& c : cases) {
        GameRun run;
        run.scene = "HubRunTest";
        run.frames = c.frames;
        ASSERT_EQ(run.Run(), 0) << run.log;
        ASSERT_TRUE(run.state.contains("GameManager")) << run.log;
        const auto& hub = run.state["GameManager"];
        EXPECT_EQ(hub["gameOver"], c.gameOver) << c.frames;
        EXPECT_EQ(hub["score"], c.score) << c.frames;
        EXPECT_EQ(hub["difficulty"], 0);
        EXPECT_EQ(run.prefs["Stars"], c.stars) << c.frames;
        EXPECT_EQ(run.prefs["SGO"], true);
        if (c.frames >= 120) {
            EXPECT_EQ(run.prefs["GP"], 1) << "the game played is counted at game over";
        }
    }
}
