/*
 * Runs the executable for a few frames and checks its exit code, output and state snapshot. Three
 * tests go through GameRun; the last builds its own shell command, so it picks the video driver
 * and decodes the wait status itself.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "GameRun.h"

TEST(Executable, HeadlessRunWritesTheStateSnapshot) {
    GameRun run;
    run.scene = "Placeholder";
    run.frames = 30;
    run.input = {"# a comment", "0.1 tap 0.5 0.5", "not a line", "0.2 key Space"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_EQ(run.state["frames"], 30);
    // 30 frames at 60 a second make 0.5 s.
    EXPECT_NEAR(run.state["realtime"].get<double>(), 0.5, 1e-3);
}

TEST(Executable, QuitEventEndsTheRunEarly) {
    GameRun run;
    run.scene = "Placeholder";
    run.frames = 1000;
    run.input = {"0.25 quit"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    // The quit falls near frame 15 (0.25 s x 60), far below both limits.
    EXPECT_LT(run.state["frames"].get<int>(), 100);
}

TEST(Executable, UnknownFlagIsRefused) {
    GameRun run;
    EXPECT_EQ(run.Run({"--bogus"}), 2);
    EXPECT_NE(run.log.find("--bogus"), std::string::npos);
}

TEST(Executable, WithoutADisplayItAsksForHeadless) {
    // The driver SDL falls back to when there is no display: it shows nothing.
    auto data = std::filesystem::temp_directory_path() / ("deeplume-nodisplay-" + std::to_string(::getpid()));
    std::string cmd =
        "SDL_VIDEODRIVER=offscreen '" DEEPLUME_EXE "' --frames 3 --data-dir '" + data.string() + "' 2>&1";
    std::string out;
    // If popen fails, -1 stays and WIFEXITED rejects it.
    int status = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        status = ::pclose(p);
    }
    // Before the assertions, as a failed ASSERT returns at once and would leave the folder behind.
    std::filesystem::remove_all(data);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}
