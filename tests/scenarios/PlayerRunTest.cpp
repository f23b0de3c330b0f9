#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

// Runs in the game scene's open-water test area: the egg at the origin in a pool of light, a ledge up
// and to the left, a toxic cloud to the right, spikes on the floor to the left and a worm's hide-out high
// up on the left.
namespace {

const std::string kUp = "swipe 0.5 0.3 0.5 0.7 0.15";
const std::string kDown = "swipe 0.5 0.7 0.5 0.3 0.15";
const std::string kLeft = "swipe 0.3 0.5 0.1 0.5 0.15";
const std::string kRight = "swipe 0.3 0.5 0.7 0.5 0.15";

// Touch input opens with the main menu, 2.5 s after the scene starts.
constexpr double kControlsOpen = 2.5;
constexpr long long kControlsOpenFrames = 150;

// One input line per stroke: (time after the controls open, stroke).
std::vector<std::string> Strokes(const std::vector<std::pair<double, std::string>>& strokes) {
    std::vector<std::string> lines;
    for (const auto& [t, s] : strokes) lines.push_back(std::to_string(t + kControlsOpen) + " " + s);
    return lines;
}

}  // namespace

TEST(PlayerRun, HatchingAndThreeStrokesCarryTheJellyfishUpAndRight) {
    GameRun run;
    run.scene = "OpenWaterTest";
    run.frames = 300 + kControlsOpenFrames;
    run.input = Strokes({{1.0, kLeft}, {1.8, kRight}, {2.6, kRight}, {3.4, kUp}});
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Player")) << run.log;
    const auto& player = run.state["Player"];
    EXPECT_EQ(player["hatched"], true);
    EXPECT_EQ(player["isDead"], false);
    EXPECT_EQ(player["jellyfish"], "Karumoana");
    double x = player["position"][0], y = player["position"][1];
    EXPECT_NEAR(x, 5.5, 1.0) << "two strokes to the right; the hatching's left swipe went up";
    EXPECT_GT(y, 3.5) << "the hatching and the last stroke went up";
    EXPECT_LT(player["energy"].get<double>(), 100.0) << "out of the egg's light, the light drains";
    EXPECT_EQ(run.state["GameManager"]["playing"], true);
    EXPECT_EQ(run.state["GameManager"]["gameOver"], false);
}

namespace {

// Plays the strokes and expects the run over by `frames`, with that cause of death.
void ExpectDeath(const std::vector<std::pair<double, std::string>>& strokes, long long frames,
                 const char* cause) {
    GameRun run;
    run.scene = "OpenWaterTest";
    run.frames = frames + kControlsOpenFrames;
    run.input = Strokes(strokes);
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Player")) << run.log;
    const auto& player = run.state["Player"];
    const auto& hub = run.state["GameManager"];
    EXPECT_EQ(player["causeOfDeath"], cause);
    // The run is over, or already reset by the windows (the jellyfish back in its egg).
    bool over = player["isDead"] == true && hub["gameOver"] == true;
    bool reset = player["hatched"] == false && hub["gameOver"] == false;
    EXPECT_TRUE(over || reset) << player.dump() << hub.dump();
    EXPECT_EQ(hub["playing"], false);
    EXPECT_EQ(run.prefs["GP"], 1) << "one game played";
    EXPECT_EQ(run.state["ScreenshotController"]["picturesTaken"], 1) << "one picture of the death";
}

}  // namespace

// A deadly collider outside the giant jaws' zone and a worm's hide-out records no cause.
TEST(PlayerRun, SpikesOnTheFloorKill) {
    ExpectDeath({{1.0, kUp},
                 {1.8, kLeft},
                 {2.6, kLeft},
                 {3.4, kLeft},
                 {4.2, kDown},
                 {5.0, kDown},
                 {5.8, kDown},
                 {6.6, kDown}},
                480, "None");
}

TEST(PlayerRun, TheWormsHideOutKills) {
    ExpectDeath({{1.0, kUp},
                 {1.8, kLeft},
                 {2.6, kLeft},
                 {3.4, kLeft},
                 {4.2, kLeft},
                 {5.0, kUp},
                 {5.8, kUp},
                 {6.6, kUp},
                 {7.4, kUp},
                 {8.2, kUp}},
                600, "BobbitWorm");
}

// Half the light spent in the dark, then into the toxic cloud: the poisoned drain ends it.
TEST(PlayerRun, PoisonKills) {
    ExpectDeath({{1.0, kUp}, {1.8, kRight}, {17.0, kUp}, {17.8, kRight}, {18.6, kRight}}, 1800, "Poison");
}

TEST(PlayerRun, DarknessKills) {
    ExpectDeath({{1.0, kUp}, {1.8, kRight}}, 2250, "Darkness");
}
