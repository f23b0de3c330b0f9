#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRun.h"

// The hunters' test scenes, played by the real executable: walled open water around the egg, the
// jellyfish hatching with one small stroke and then drifting.
namespace {

const char* kHatch = "0.8 swipe 0.5 0.45 0.5 0.55 0.15";

}  // namespace

// The giant jaws' zone lies around the egg: within a few seconds the jaws rise around the drifting
// jellyfish, snap, and the run ends with the monster as the cause of death.
TEST(HuntersRun, TheGiantJawsSwallowTheJellyfish) {
    GameRun run;
    run.scene = "JawsTest";
    run.frames = 900;
    run.seed = 3;
    run.input = {kHatch};
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_EQ(run.state["Player"]["isDead"], true);
    EXPECT_EQ(run.state["Player"]["causeOfDeath"], "Monster");
    EXPECT_EQ(run.state["GameManager"]["gameOver"], true);
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}

// Parasites find the jellyfish and one clings to its hood, draining it; with "Antiparasite" equipped,
// a star used by a double tap knocks it off, and it tumbles away dizzy.
TEST(HuntersRun, AParasiteLatchesAndTheAntiParasiteAbilityKnocksItOff) {
    // The main menu opens the controls; the second stroke hatches the jellyfish.
    const char* hatch = "3.2 swipe 0.5 0.45 0.5 0.55 0.15";
    auto play = [&](long long frames, bool useStar) {
        GameRun run;
        run.scene = "ParasiteTest";
        run.frames = frames;
        run.seed = 3;
        run.input = {kHatch, hatch};
        if (useStar) run.input.push_back("10.2 doubletap 0.5 0.5");
        std::filesystem::create_directories(run.dataDir());
        // The ability is bought (the saved game lists it) and sits in the first slot.
        std::ofstream(run.dataDir() / "preferences.json") << nlohmann::json{
            {"AS1", "Antiparasite"},
            {"Autosave_V2",
             R"({"Version":130,"Abilities":[{"Name":"Antiparasite","Level":2,"Symbionts":0}]})"},
            {"SaveGameVersion", 130},
            {"LegacySaveDataConverted", true}}.dump();
        EXPECT_EQ(run.Run(), 0) << run.log;
        return run.state;
    };
    auto latched = play(600, false);
    ASSERT_TRUE(latched.contains("Parasite"));
    EXPECT_EQ(latched["Player"]["parasites"], 1);
    EXPECT_EQ(latched["Parasite"]["states"]["parasiting"], 1);
    EXPECT_LT(latched["Player"]["swimSpeed"].get<double>(), 6.0) << "slowed by what it carries";

    auto knocked = play(680, true);
    EXPECT_EQ(knocked["Player"]["parasites"], 0);
    EXPECT_EQ(knocked["Parasite"]["states"]["parasiting"], 0);
    EXPECT_EQ(knocked["Parasite"]["states"]["dizzy"], 1);
    EXPECT_EQ(knocked["Player"]["isDead"], false);
}
