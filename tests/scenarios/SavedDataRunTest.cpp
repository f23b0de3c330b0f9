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

}  // namespace

// Into the spikes on the floor: a run that ends in a game over and a new one.
TEST(SavedDataRun, RefusedLocalRecordIsUnchangedAfterARunWithAGameOver) {
    GameRun run;
    run.scene = "Survival_Legacy";
    run.frames = 660;
    run.input = {
        "1.0 swipe 0.5 0.3 0.5 0.7 0.15", "1.8 swipe 0.3 0.5 0.1 0.5 0.15", "2.6 swipe 0.3 0.5 0.1 0.5 0.15",
        "3.4 swipe 0.3 0.5 0.1 0.5 0.15", "4.2 swipe 0.5 0.7 0.5 0.3 0.15", "5.0 swipe 0.5 0.7 0.5 0.3 0.15",
        "5.8 swipe 0.5 0.7 0.5 0.3 0.15", "6.6 swipe 0.5 0.7 0.5 0.3 0.15", "9.5 tap 0.5 0.5"};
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
