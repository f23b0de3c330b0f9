#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

// The pickups' test area holds, straight above the egg, a drop of light, a level star and a plantern:
// the first strokes upward take the light and the star, then ram the bulb.
TEST(PickupsRun, SwimmingUpTakesTheLightAndTheStarAndBurstsThePlantern) {
    GameRun run;
    run.scene = "PickupTest";
    run.frames = 360;
    // Touch input unlocks with the main menu; the first stroke hatches the egg.
    run.input = {"2.6 swipe 0.5 0.3 0.5 0.7 0.15", "3.4 swipe 0.5 0.3 0.5 0.7 0.15",
                 "4.2 swipe 0.5 0.3 0.5 0.7 0.15"};
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    ASSERT_TRUE(run.state.contains("GameManager")) << run.log;
    const auto& hub = run.state["GameManager"];
    EXPECT_EQ(hub["starsCollected"], 2) << "one level star, doubled";
    EXPECT_EQ(hub["score"], 2) << "a point for the light and one for the burst";
    // The start gift, the star, and the plantern's lifeform found at the touch (3, doubled).
    EXPECT_EQ(run.prefs["Stars"], 5 + 2 + 6);
    EXPECT_EQ(run.state["ExplorationManager"]["DiscoveredLifeforms"], nlohmann::json::array({"Ramapingore"}));
}
