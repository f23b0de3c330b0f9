#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameRun.h"

// The open-water test area holds prey with discovery markers (the bulb fish "Mapura") up and to the
// right of the egg.
TEST(ExplorationRun, MeetingALifeformRecordsItOnceShowsAToastAndPaysItsStars) {
    GameRun run;
    run.scene = "OpenWaterTest";
    run.frames = 300;
    run.input = {"1.0 swipe 0.3 0.5 0.1 0.5 0.15", "1.8 swipe 0.3 0.5 0.7 0.5 0.15",
                 "2.6 swipe 0.5 0.3 0.5 0.7 0.15"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("ExplorationManager")) << run.log;
    const auto& exploration = run.state["ExplorationManager"];
    EXPECT_EQ(exploration["DiscoveredLifeforms"], nlohmann::json::array({"Mapura"}));
    EXPECT_EQ(exploration["discoveriesThisRun"], 1);
    EXPECT_EQ(exploration["notifyingDiscoveries"], true) << "its toast is on screen";
    EXPECT_EQ(run.prefs["Stars"], 5 + 4) << "the start gift and the doubled reward of 2";

    // The saved game written at quit lists it once.
    std::string saved = run.prefs["Autosave_V2"];
    auto record = nlohmann::json::parse(saved);
    const auto& lifeforms = record["DiscoveredLifeforms"];
    EXPECT_EQ(std::count(lifeforms.begin(), lifeforms.end(), "Mapura"), 1) << saved;
}
