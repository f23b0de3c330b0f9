#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {
// The title opens about 4.5 s in (splash, intro, game scene, then 2.5 s); the first swipe after it
// hatches the jellyfish.
const char* kHatch = "6.0 swipe 0.5 0.45 0.5 0.65 0.15";
// The pause button sits in the top-left corner, the pause window's resume button above the centre.
const char* kTapPause = "8.0 tap 0.094 0.94";
const char* kTapResume = "9.5 tap 0.5 0.6";
// The game-over window is up about 1.1 s after the death (near 12.5 s); its replay button sits below
// the centre.
const char* kTapReplay = "20.0 tap 0.5 0.4";

// Hatch, then swim left and down onto the spikes of the floor.
std::vector<std::string> DeathRun(std::vector<std::string> then = {}) {
    std::vector<std::string> lines = {kHatch,
                                      "6.8 swipe 0.3 0.5 0.1 0.5 0.15",
                                      "7.6 swipe 0.3 0.5 0.1 0.5 0.15",
                                      "8.4 swipe 0.3 0.5 0.1 0.5 0.15",
                                      "9.2 swipe 0.5 0.7 0.5 0.3 0.15",
                                      "10.0 swipe 0.5 0.7 0.5 0.3 0.15",
                                      "10.8 swipe 0.5 0.7 0.5 0.3 0.15",
                                      "11.6 swipe 0.5 0.7 0.5 0.3 0.15"};
    lines.insert(lines.end(), then.begin(), then.end());
    return lines;
}
}  // namespace

// The windows as a player meets them: the title and main menu over the egg, the in-game display once
// the first swipe hatches the jellyfish, pause and resume by taps, and after a game over the game-over
// window with the score, and its replay back to the main menu with the jellyfish in its egg.
TEST(Windows, TheTitleTheRunPauseAndTheWayBackToTheMainMenu) {
    struct Case {
        const char* name;
        long long frames;
        std::vector<std::string> input;
        const char* activeMenu;
        bool paused;
        bool hatched;
    } cases[] = {
        {"the main menu opens", 330, {}, "main", false, false},
        {"a tap on the pause button pauses", 540, {kHatch, kTapPause}, "pause", true, true},
        {"a tap on resume plays on, in the in-game display that the hatching brought",
         660,
         {kHatch, kTapPause, kTapResume},
         "inGame",
         false,
         true},
        // Hatch, then swim left and down onto the spikes of the floor; the run ends and the game-over
        // window slides in over the paused game.
        {"after a game over the game-over window shows", 1500, DeathRun(), "gameOver", true, true},
        // Its replay button fades to black and the hub's reset brings the main menu back over the egg.
        {"a tap on replay starts the next run in its egg", 1500, DeathRun({kTapReplay}), "main", false,
         false},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.frames = c.frames;
        run.input = c.input;
        // The spikes are in the open-water test area; the game scene itself starts on a start chunk.
        if (c.frames > 1000) run.scene = "OpenWaterTest";
        ASSERT_EQ(run.Run(), 0) << run.log;
        ASSERT_TRUE(run.state.contains("UserInterfaceController")) << run.log;
        const auto& ui = run.state["UserInterfaceController"];
        EXPECT_EQ(ui["activeMenu"], c.activeMenu) << c.name;
        EXPECT_EQ(ui["ControlsLocked"], c.paused) << c.name;
        EXPECT_EQ(run.state["GameManager"]["gamePaused"], c.paused) << c.name;
        EXPECT_EQ(run.state["Player"]["hatched"], c.hatched) << c.name;
        if (c.frames > 1000) {
            EXPECT_EQ(run.prefs["GP"], 1) << "the game was counted";
        }
        if (std::string(c.activeMenu) == "gameOver") {
            // The score and the best score of the saved game are on the window.
            EXPECT_EQ(ui["scoreShown"], run.state["GameManager"]["score"]) << c.name;
            EXPECT_EQ(ui["bestScore"], 0) << c.name;
            EXPECT_EQ(ui["newHighscore"], false) << "a score of 0 beats no best";
            EXPECT_EQ(run.state["GameManager"]["showGameOver"], true) << c.name;
        }
        if (std::string(c.activeMenu) == "main" && c.frames > 1000) {
            EXPECT_EQ(run.state["GameManager"]["gameOver"], false) << c.name;
        }
    }
}

// The main menu and the in-game display in the system's language, captured for a look (the pictures
// stay in the build folder, under captures/).
TEST(Windows, TheMenuAndTheDisplaySpeakTheSystemsLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"en_US", "English"}, {"ja_JP", "Japanese"}};
    std::filesystem::path folder = std::filesystem::path(DEEPLUME_BINARY_DIR) / "captures";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        for (bool inGame : {false, true}) {
            GameRun run;
            run.language = c.locale;
            run.frames = inGame ? 960 : 720;  // in play, once the discovery toast has gone
            if (inGame) run.input = {kHatch};
            run.capture =
                (folder / (std::string(inGame ? "in_game_" : "main_menu_") + c.locale + ".png")).string();
            std::filesystem::remove(run.capture);
            ASSERT_EQ(run.Run(), 0) << run.log;
            EXPECT_EQ(run.state["Localizer"]["language"], c.language);
            EXPECT_EQ(run.state["UserInterfaceController"]["activeMenu"], inGame ? "inGame" : "main");
            EXPECT_GT(std::filesystem::file_size(run.capture), 10000u) << run.capture;
        }
    }
}
