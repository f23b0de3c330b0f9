#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

// Every test scene loads by --scene and plays 300 frames headless without an error line, whatever content
// it shows.
TEST(TestScenes, EachLoadsAndRunsWithoutAnError) {
    const char* scenes[] = {"CreatureTest",       "CreatureHuntTest",   "OpenWaterTest", "TeleportTest",
                            "DebugMenuTest",      "RenderingLoadTest",  "PickupTest",    "SceneLoadTimeTest",
                            "TemplateViewerTest", "ShaderAnimationTest"};
    for (const char* scene : scenes) {
        GameRun run;
        run.scene = scene;
        run.frames = 300;
        EXPECT_EQ(run.Run(), 0) << scene << "\n" << run.log;
        EXPECT_EQ(run.log.find("[error]"), std::string::npos) << scene << "\n" << run.log;
    }
}

// The scene-load timing test takes its keys: a single load of its first scene is timed, and "W" starts
// the test scene over.
TEST(TestScenes, SceneLoadTimingLogsItsLoads) {
    GameRun run;
    run.scene = "SceneLoadTimeTest";
    run.frames = 200;
    run.input = {"0.5 key A", "2.0 key Q"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_NE(run.log.find("Load time is "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Async loading scene: RenderingLoadTest"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Async activation time is "), std::string::npos) << run.log;
}

// The pooled-template viewer lists whatever the pools offer: the creatures of the database and the listed
// effects and system items.
TEST(TestScenes, TemplateViewerStepsThroughThePools) {
    GameRun run;
    run.scene = "TemplateViewerTest";
    run.frames = 120;
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_NE(run.log.find("DebuggingShaderVerificationUI: pool Wildlife"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("DebuggingShaderVerificationUI: pool Effects"), std::string::npos) << run.log;
}
