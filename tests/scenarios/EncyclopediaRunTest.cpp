#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

// The player's cloud copy: a creature unlocked from its three pieces on another device.
const std::string kCloudRecord =
    R"({"Version":130,"DiscoveredLifeforms":["Anahera","Kotiri"],"Kohatoras":[)"
    R"({"UID":"AnaheraHead_3x1_133900000000000000_11","Type":"AnaheraHead_3x1","UsageType":112090605,)"
    R"("UseDate":133900000000000001,"UsedBy":"Anahera"},)"
    R"({"UID":"AnaheraLeftWing_2x2_133900000000000000_12","Type":"AnaheraLeftWing_2x2","UsageType":112090605,)"
    R"("UseDate":133900000000000001,"UsedBy":"Anahera"},)"
    R"({"UID":"RightWing_1x2_133900000000000000_13","Type":"RightWing_1x2","UsageType":112090605,)"
    R"("UseDate":0,"UsedBy":"Anahera"}]})";
// This device's record: a piece of another creature, found here.
const std::string kLocalRecord =
    R"({"Version":130,"DiscoveredLifeforms":["Heru"],"Kohatoras":[{"UID":"Sun_2x2_133900000000000000_7","Type":"Sun_2x2"}]})";

// Taps in normalised screen coordinates: the main menu's encyclopedia button, then the window's next
// page arrow, once the menu has risen and the window has slid in.
const char* kOpenEncyclopedia = "7.0 tap 0.203 0.064";
const char* kNextPage = "8.2 tap 0.667 0.35";

}  // namespace

// Signed in on this device before: the cloud copy is merged into the local record at start, and the
// creature unlocked on the other device is in the encyclopedia's fauna list, in colour.
TEST(EncyclopediaRun, ACreatureUnlockedInTheCloudCopyIsListedAfterTheMerge) {
    GameRun run;
    run.scene = "Init";
    run.frames = 600;
    run.input = {kOpenEncyclopedia, kNextPage};
    fs::create_directories(run.dataDir() / "GameServices" / "SavedGames");
    std::ofstream(run.dataDir() / "preferences.json") << nlohmann::json{
        {"Autosave_V2", kLocalRecord},
        {"SaveGameVersion", 130},
        {"LegacySaveDataConverted", true}}.dump();
    std::ofstream(run.dataDir() / "GameServices" / "SavedGames" / "Autosave_V2") << kCloudRecord;
    ASSERT_EQ(run.Run({"--signed-in", "player-7"}), 0) << run.log;

    nlohmann::json local = nlohmann::json::parse(run.prefs["Autosave_V2"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(local.is_object()) << run.log;
    EXPECT_EQ(local["DiscoveredLifeforms"], nlohmann::json({"Heru", "Anahera", "Kotiri"})) << run.log;
    int usedByAnahera = 0;
    for (const auto& piece : local["Kohatoras"]) {
        if (piece["UsedBy"] == "Anahera") {
            ++usedByAnahera;
            EXPECT_GT(piece["UseDate"].get<long long>(), 0) << "a use without date is dated at the merge";
        }
    }
    EXPECT_EQ(usedByAnahera, 3);
    EXPECT_EQ(local["Kohatoras"].size(), 4u) << "this device's own piece is kept";

    ASSERT_EQ(run.state["UserInterfaceController"]["activeMenu"], "encyclopedia") << run.log;
    const auto& encyclopedia = run.state["Encyclopedia"];
    EXPECT_EQ(encyclopedia["legacyActiveCategory"], 10);
    EXPECT_EQ(encyclopedia["activePage"], 1) << run.log;
    // The fauna list in database order: twelve on the first page, then Taringanui and the unlocked
    // creature.
    const auto& entries = encyclopedia["entries"];
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0]["name"], "Taringanui");
    EXPECT_EQ(entries[0]["picture"], false) << "not discovered: a silhouette";
    EXPECT_EQ(entries[1]["name"], "Anahera");
    EXPECT_EQ(entries[1]["picture"], true);
    EXPECT_EQ(entries[1]["silhouette"], true);
}
