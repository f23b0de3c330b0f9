#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRun.h"

// A player with stars from earlier runs opens the abilities window from the main menu, buys the magnet,
// puts it in the first slot, closes the window, hatches and spends a star with a double tap: the star
// is gone, the magnet is equipped and it fired.
TEST(AbilitiesRun, BuyEquipAndFireTheMagnet) {
    GameRun run;
    std::filesystem::create_directories(run.dataDir());
    std::ofstream(run.dataDir() / "preferences.json") << R"({"Stars": 150})";
    // Screen positions: the main menu's abilities button, the magnet's button (third in the list), the
    // detail panel's buy control, the first slot, the window's close button.
    run.input = {"6.5 tap 0.768 0.21",    "7.5 tap 0.467 0.358", "8.2 tap 0.5 0.359",
                 "9.0 tap 0.292 0.656",   "9.6 tap 0.5 0.197",   "11.0 swipe 0.5 0.45 0.5 0.65 0.15",
                 "12.5 doubletap 0.5 0.5"};
    run.frames = 840;
    ASSERT_EQ(run.Run(), 0) << run.log;

    EXPECT_EQ(run.prefs["Stars"], 150 - 120 - 1) << "the magnet's price and one star";
    EXPECT_EQ(run.prefs["AS1"], "Magnet");
    EXPECT_EQ(run.state["AbilityManager"]["activeAbilities"], nlohmann::json::array({"Magnet"}));
    const nlohmann::json& player = run.state["Player"];
    EXPECT_EQ(player["hatched"], true);
    EXPECT_EQ(player["equippedAbilities"][0], "Magnet");
    EXPECT_EQ(player["starUses"], 1);
    EXPECT_EQ(player["abilitiesFired"], nlohmann::json::array({"Magnet"}));
    EXPECT_EQ(run.state["UserInterfaceController"]["activeMenu"], "inGame");
}
