#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

// A record of a newer app: this version must leave it exactly as it is, whatever happens in the run.
const std::string kNewerRecord =
    R"({"Version":140,"Highscore":900,"UnlockedJellyfishes":["Kirimiru"],"Abilities":[],"UsableAbilitySlots":3,)"
    R"("Kohatoras":[],"DiscoveredLifeforms":["Heru"],"Alterations":[],"Tutorials":["Intro"],"Other":[],"Pets":[]})";

void WritePrefs(const fs::path& dataDir, const nlohmann::json& prefs) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "preferences.json") << prefs.dump();
}

const std::string kCloudRecord = R"({"Version":125,"Highscore":300,"DiscoveredLifeforms":["Kotiri"]})";

fs::path PlaceCloudFile(const fs::path& dataDir, const std::string& text) {
    fs::path folder = dataDir / "GameServices" / "SavedGames";
    fs::create_directories(folder);
    std::ofstream(folder / "Autosave_V2") << text;
    return folder / "Autosave_V2";
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Into the spikes on the floor: a run that ends in a game over and a new one.
TEST(SavedDataRun, RefusedLocalRecordIsUnchangedAfterARunWithAGameOver) {
    GameRun run;
    run.scene = "OpenWaterTest";
    run.frames = 900;
    // Strokes once the main menu has opened the controls (2.5 s); the windows restart the run after its
    // game over.
    run.input = {"3.5 swipe 0.5 0.3 0.5 0.7 0.15", "4.3 swipe 0.3 0.5 0.1 0.5 0.15",
                 "5.1 swipe 0.3 0.5 0.1 0.5 0.15", "5.9 swipe 0.3 0.5 0.1 0.5 0.15",
                 "6.7 swipe 0.5 0.7 0.5 0.3 0.15", "7.5 swipe 0.5 0.7 0.5 0.3 0.15",
                 "8.3 swipe 0.5 0.7 0.5 0.3 0.15", "9.1 swipe 0.5 0.7 0.5 0.3 0.15"};
    WritePrefs(run.dataDir(), {{"Autosave_V2", kNewerRecord}, {"SaveGameVersion", 140}});
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.prefs["GP"], 1) << "the run ended in a game over\n" << run.log;
    EXPECT_EQ(run.prefs["Autosave_V2"], kNewerRecord) << run.log;
    EXPECT_EQ(run.prefs["SaveGameVersion"], 140);
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(run.dataDir()))
        if (e.path().filename().string().rfind("Autosave_V2.refused-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << run.log;
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kNewerRecord);
    EXPECT_NE(run.log.find("GameSaver: local saves are off"), std::string::npos) << run.log;
}

// From the start-up scene, signed in on this device before, with a cloud copy in place.
TEST(SavedDataRun, SignedInStartMergesTheCloudCopyIntoTheLocalOneAndWritesItBack) {
    const std::string readable = R"({"Version":130,"Highscore":40,"DiscoveredLifeforms":["Heru"]})";
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "local record of a newer app" : "local record of this app");
        GameRun run;
        run.scene = "Init";
        run.frames = 240;
        WritePrefs(run.dataDir(), {{"Autosave_V2", refused ? kNewerRecord : readable},
                                   {"SaveGameVersion", refused ? 140 : 130},
                                   {"LegacySaveDataConverted", true}});
        fs::path cloud = PlaceCloudFile(run.dataDir(), kCloudRecord);
        ASSERT_EQ(run.Run({"--signed-in", "player-7"}), 0) << run.log;
        EXPECT_EQ(run.prefs["GPSU"], true) << run.log;
        EXPECT_EQ(run.log.find("player-7"), std::string::npos)
            << "the player's identifier never reaches the log";
        nlohmann::json merged = nlohmann::json::parse(ReadText(cloud), nullptr, false);
        ASSERT_TRUE(merged.is_object()) << run.log;
        EXPECT_EQ(merged["Highscore"], 300);
        if (refused) {
            // The merge is a save: it went to the cloud, never over the refused local record.
            EXPECT_EQ(run.prefs["Autosave_V2"], kNewerRecord);
            EXPECT_EQ(merged["DiscoveredLifeforms"], nlohmann::json({"Kotiri"}));
            continue;
        }
        EXPECT_EQ(merged["DiscoveredLifeforms"], nlohmann::json({"Heru", "Kotiri"})) << run.log;
        EXPECT_EQ(merged["Version"], 130);
        EXPECT_EQ(ReadText(cloud), run.prefs["Autosave_V2"].get<std::string>()) << "the same record in both";
    }
}

TEST(SavedDataRun, SignedInFlagRefusesAnImpossibleIdentifier) {
    GameRun run;
    run.scene = "Placeholder";
    run.frames = 5;
    EXPECT_EQ(run.Run({"--signed-in", "0"}), 2);
    EXPECT_NE(run.log.find("--signed-in"), std::string::npos);
}
