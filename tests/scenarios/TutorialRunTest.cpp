#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

std::string Swipe(double at, const char* move) {
    return std::to_string(at) + " swipe " + move + " 0.15";
}

// The way through the tutorial chunk, stroke by stroke: out of the egg and the cradle to the right,
// down the dark shaft, left along the floor, up to the prey before the fog wall and round it, through
// the lifted fog, along the top and up to the way on.
std::vector<std::string> ThroughTheTutorial() {
    const char* up = "0.5 0.4 0.5 0.6";
    const char* down = "0.5 0.6 0.5 0.4";
    const char* left = "0.6 0.5 0.4 0.5";
    const char* right = "0.4 0.5 0.6 0.5";
    std::vector<std::string> in = {Swipe(6.0, "0.5 0.45 0.5 0.55"), Swipe(6.8, "0.4 0.5 0.6 0.45"),
                                   Swipe(7.6, right), Swipe(8.4, right)};
    for (double t : {9.4, 10.2, 11.0}) in.push_back(Swipe(t, down));
    for (double t = 11.8; t < 17.0; t += 0.8) in.push_back(Swipe(t, left));
    in.push_back(Swipe(17.4, "0.5 0.4 0.52 0.6"));
    for (double t : {18.2, 19.0, 19.8, 20.6}) in.push_back(Swipe(t, up));
    in.push_back(Swipe(21.4, "0.4 0.5 0.6 0.45"));  // at the prey, which waits by the fog
    in.push_back(Swipe(22.2, left));
    for (double t : {23.2, 24.0, 24.8}) in.push_back(Swipe(t, up));
    for (double t : {25.6, 26.4, 27.2, 28.0}) in.push_back(Swipe(t, right));
    for (double t : {28.8, 29.6, 30.4, 31.2}) in.push_back(Swipe(t, up));
    return in;
}

bool IsStartChunk(const std::string& name) {
    return name.size() == 2 && name[0] == 'S' && name[1] >= '1' && name[1] <= '6';
}

}  // namespace

// A first start plays the tutorial in its own chunk, with the swipe hint under the egg.
TEST(TutorialRun, AFirstStartBeginsInTheTutorialChunk) {
    GameRun run;
    run.introTutorialDone = false;
    run.frames = 400;
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_EQ(run.state["ChunkLoader"]["ActiveChunks"], nlohmann::json({"S0"})) << run.log;
    EXPECT_EQ(run.state["TutorialManager"]["inTutorial"], true);
    EXPECT_EQ(run.state["TutorialManager"]["swipeHintShown"], true);
}

// Played through, the tutorial is saved as done and the run goes on into the generated chunks; the
// next start begins in an ordinary start chunk.
TEST(TutorialRun, PlayedThroughItIsSavedAndTheNextStartDoesNotPlayIt) {
    GameRun run;
    run.introTutorialDone = false;
    run.frames = 1960;  // 32.7 s
    run.input = ThroughTheTutorial();
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    const nlohmann::json& tutorial = run.state["TutorialManager"];
    EXPECT_EQ(tutorial["inTutorial"], false) << "its last step ended it";
    EXPECT_EQ(tutorial["tutorialCanUseStar"], true) << "a step on the way allowed the star";
    EXPECT_EQ(run.state["GameManager"]["score"], 1) << "the prey before the fog wall was eaten";
    EXPECT_GT(run.state["Player"]["position"][1].get<double>(), 12.5) << "past the fog, out at the top";
    const nlohmann::json& chunks = run.state["ChunkLoader"]["ActiveChunks"];
    ASSERT_EQ(chunks.size(), 1u) << chunks;
    EXPECT_EQ(chunks[0].get<std::string>()[0], 'U') << "the way on leads into the generated chunks";
    EXPECT_EQ(run.prefs["ATF"], true);
    nlohmann::json saved = nlohmann::json::parse(run.prefs["Autosave_V2"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << run.prefs.dump();
    EXPECT_EQ(saved["Tutorials"], nlohmann::json({"Intro"}));
    for (const char* hint : {"tikiswipe", "tikilight", "tikieat", "tikistar", "tikidoubletap"})
        EXPECT_GE(run.prefs.value(hint, 0), 1) << hint << " was shown on the way";

    // The next start, in the same data folder.
    run.input.clear();
    run.frames = 300;
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.state["TutorialManager"]["MustPlayIntroTutorial"], false);
    const nlohmann::json& next = run.state["ChunkLoader"]["ActiveChunks"];
    ASSERT_EQ(next.size(), 1u) << next;
    EXPECT_TRUE(IsStartChunk(next[0].get<std::string>())) << next;
}

// A returning player asks for the tutorial again from the options: the run restarts in its chunk.
TEST(TutorialRun, TheOptionsPlayTheTutorialAgain) {
    GameRun run;
    run.frames = 720;
    run.input = {"7.0 tap 0.5 0.108",   // the main menu's options
                 "8.0 tap 0.5 0.328"};  // replay the tutorial
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_EQ(run.state["TutorialManager"]["inTutorial"], true);
    EXPECT_EQ(run.state["TutorialManager"]["swipeHintShown"], true);
    EXPECT_EQ(run.state["ChunkLoader"]["ActiveChunks"], nlohmann::json({"S0"})) << run.log;
}

// Stopped in the dark just past the first checkpoint, the jellyfish's light runs out: it comes back at
// the checkpoint with its light full, and the run goes on.
TEST(TutorialRun, ADeathPastACheckpointBringsTheJellyfishBackThere) {
    GameRun run;
    run.introTutorialDone = false;
    run.frames = 2700;  // 45 s: the light of the first life is gone after about 40
    std::vector<std::string> way = ThroughTheTutorial();
    run.input.assign(way.begin(), way.begin() + 8);  // out of the cradle, down the shaft, one stroke left
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    const nlohmann::json& player = run.state["Player"];
    EXPECT_EQ(run.state["GameManager"]["gameOver"], false);
    EXPECT_EQ(run.state["GameManager"]["playing"], true);
    EXPECT_EQ(player["isDead"], false);
    EXPECT_GT(player["energy"].get<double>(), 80.0) << "a new light at the checkpoint";
    EXPECT_NEAR(player["position"][0].get<double>(), 3.75, 1.5) << player;
    EXPECT_NEAR(player["position"][1].get<double>(), -7.8, 1.5) << player;
    EXPECT_EQ(run.state["ChunkLoader"]["ActiveChunks"], nlohmann::json({"S0"}));
}

// The pause window in the tutorial offers to skip it: skipped, it counts as done and the run starts
// over in an ordinary start chunk, under the title.
TEST(TutorialRun, SkippedFromThePauseWindowItIsDoneForGood) {
    GameRun run;
    run.introTutorialDone = false;
    run.frames = 720;
    run.input = {Swipe(6.0, "0.5 0.45 0.5 0.55"), "7.0 tap 0.094 0.94",  // hatch, pause
                 "7.8 tap 0.5 0.469"};                                   // skip the tutorial
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_EQ(run.state["TutorialManager"]["MustPlayIntroTutorial"], false);
    EXPECT_EQ(run.state["UserInterfaceController"]["activeMenu"], "main");
    const nlohmann::json& chunks = run.state["ChunkLoader"]["ActiveChunks"];
    ASSERT_EQ(chunks.size(), 1u) << chunks;
    EXPECT_TRUE(IsStartChunk(chunks[0].get<std::string>())) << chunks;
    nlohmann::json saved = nlohmann::json::parse(run.prefs["Autosave_V2"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << run.prefs.dump();
    EXPECT_EQ(saved["Tutorials"], nlohmann::json({"Intro"}));
}
