#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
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
// The game-over window is up about 1.1 s after the death (near 12.5 s); its replay button sits low in
// the window, the share button right of the death picture.
const char* kTapReplay = "20.0 tap 0.5 0.303";
const char* kTapShare = "15.0 tap 0.68 0.398";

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

namespace {
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Width, height and colour type from a PNG's header chunk.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int colourType = -1;
};
PngHeader ReadPngHeader(const std::string& png) {
    PngHeader h;
    if (png.size() < 26 || png.compare(1, 3, "PNG") != 0) return h;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    h.width = be32(16);
    h.height = be32(20);
    h.colourType = static_cast<uint8_t>(png[25]);
    return h;
}
}  // namespace

// The end of a run as a player meets it: the game-over window shows the score and the best, the death
// picture was taken, a tap on share writes the watermarked square picture in the cache folder and hands
// it to the share sheet, and a tap on replay starts the next run in its egg.
TEST(Windows, AGameOverSharesTheWatermarkedDeathPictureAndReplays) {
    std::filesystem::path folder = std::filesystem::path(DEEPLUME_BINARY_DIR) / "captures";
    std::filesystem::create_directories(folder);
    GameRun shared;
    shared.scene = "OpenWaterTest";
    shared.frames = 1020;
    shared.input = DeathRun({kTapShare});
    shared.capture = (folder / "game_over.png").string();
    ASSERT_EQ(shared.Run(), 0) << shared.log;
    const auto& ui = shared.state["UserInterfaceController"];
    const auto& shots = shared.state["ScreenshotController"];
    ASSERT_EQ(ui["activeMenu"], "gameOver") << shared.log;
    EXPECT_EQ(ui["scoreShown"], shared.state["GameManager"]["score"]);
    EXPECT_EQ(ui["bestScore"], 0);
    EXPECT_EQ(shots["deathPictureTaken"], true);
    EXPECT_EQ(shots["watermark"], "DeeplumeScore" + shared.state["GameManager"]["score"].dump());

    std::filesystem::path cache = shared.dataDir() / "cache" / "Deeplume_DeathScreenshot.png";
    ASSERT_TRUE(std::filesystem::exists(cache)) << shared.log;
    std::string png = ReadFile(cache);
    PngHeader header = ReadPngHeader(png);
    EXPECT_EQ(header.width, shots["screenshotSize"].get<uint32_t>());
    EXPECT_EQ(header.height, header.width);
    EXPECT_EQ(header.colourType, 2) << "RGB";
    std::filesystem::path copy = shots["lastSharedPicture"].get<std::string>();
    EXPECT_EQ(copy.parent_path(), shared.dataDir() / "Shared");
    EXPECT_EQ(ReadFile(copy), png) << "the sheet was handed the cache file";
    std::filesystem::copy_file(cache, folder / "death_picture_shared.png",
                               std::filesystem::copy_options::overwrite_existing);

    GameRun replayed;
    replayed.scene = "OpenWaterTest";
    replayed.frames = 1500;
    replayed.input = DeathRun({kTapShare, kTapReplay});
    ASSERT_EQ(replayed.Run(), 0) << replayed.log;
    EXPECT_EQ(replayed.state["UserInterfaceController"]["activeMenu"], "main");
    EXPECT_EQ(replayed.state["Player"]["hatched"], false) << "back in its egg";
    EXPECT_EQ(replayed.state["GameManager"]["gameOver"], false);
    EXPECT_EQ(replayed.state["ScreenshotController"]["deathPictureTaken"], false)
        << "the next run has none yet";
}
