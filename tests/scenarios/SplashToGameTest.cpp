#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"

// The real start-up chain, headless: splash, "Init" with its intro frames, the preference defaults, the
// wait for the saved-game service, then the game scene with its hub and localiser.
namespace {
// Splash 1 s, intro 0.5 + 11 x 0.03 s, then 0.4 s and a poll: the game scene is up well before this.
constexpr long long kFramesToGame = 200;

std::string Kind(const nlohmann::json& j) {
    if (j.is_boolean()) return "bool";
    if (j.is_number_integer()) return "int";
    if (j.is_number_float()) return "float";
    if (j.is_string()) return "string";
    return "missing";
}

// Sets an environment variable for the runs of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};
}  // namespace

TEST(SplashToGame, FirstStartReachesTheGameSceneWithEveryDefault) {
    GameRun run;
    run.frames = kFramesToGame;
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.is_object()) << run.log;
    EXPECT_TRUE(run.state.contains("GameManager")) << run.state.dump(2);
    ASSERT_TRUE(run.state.contains("Localizer")) << run.state.dump(2);
    EXPECT_GT(run.state["Localizer"]["entries"].get<int>(), 100) << "the shipped texts are loaded";
    // The start-up chain reports nothing wrong (other parts of the game scene answer for their own lines).
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[error]", 0) != 0 && line.rfind("[warning]", 0) != 0) continue;
        for (const char* owner : {"InitApp", "TextureSwapAnimation", "IntroFrames", "Localizer", "UIFont",
                                  "UILocalization", "Scenes:"})
            EXPECT_EQ(line.find(owner), std::string::npos) << line;
    }

    ASSERT_TRUE(run.prefs.is_object()) << run.log;
    const std::pair<const char*, const char*> kinds[] = {
        {"SavedVersion", "int"}, {"SGO", "bool"},   {"HCSB", "bool"},         {"GPSU", "bool"},
        {"SSIC", "int"},         {"GAC", "int"},    {"GAT", "int"},           {"LIT", "int"},
        {"CWAI", "bool"},        {"LOF", "int"},    {"FOT", "int"},           {"HR", "bool"},
        {"LRT", "int"},          {"TRP", "int"},    {"MusicVolume", "float"}, {"SfxVolume", "float"},
        {"RE", "bool"},          {"OM", "bool"},    {"NPC", "int"},           {"AS1", "string"},
        {"AS2", "string"},       {"AS3", "string"}, {"ABTT", "bool"},
    };
    for (auto& [key, kind] : kinds) EXPECT_EQ(Kind(run.prefs[key]), kind) << key;
    EXPECT_EQ(run.prefs["SavedVersion"], 130);
    EXPECT_TRUE(run.prefs.contains("Autosave_V2")) << "the saved-game service settled its record first";
    EXPECT_EQ(run.prefs["Stars"], 5) << "the hub gave its start gift";
}

TEST(SplashToGame, LaterStartKeepsValuesAndMovesTheLegacyBalance) {
    GameRun run;
    run.frames = kFramesToGame;
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.prefs.is_object()) << run.log;

    // What a player (and an older version) left behind.
    nlohmann::json prefs = run.prefs;
    prefs["MusicVolume"] = 0.3;
    prefs["AS1"] = "Magnet";
    prefs["NPC"] = 1;
    prefs.erase("Stars");
    prefs["TotalStars"] = 1500;
    {
        std::ofstream f(run.dataDir() / "preferences.json", std::ios::trunc);
        f << prefs.dump();
    }
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.prefs.is_object()) << run.log;
    EXPECT_NEAR(run.prefs["MusicVolume"].get<double>(), 0.3, 1e-6);
    EXPECT_EQ(run.prefs["AS1"], "Magnet");
    EXPECT_EQ(run.prefs["NPC"], 1);
    EXPECT_EQ(run.prefs["Stars"], 999) << "the legacy balance is capped as the wallet is";
    EXPECT_FALSE(run.prefs.contains("TotalStars"));
    EXPECT_TRUE(run.state.contains("GameManager"));
}

TEST(SplashToGame, FrenchSystemStartsInFrench) {
    ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    GameRun run;
    run.frames = kFramesToGame;
    ASSERT_EQ(run.Run(), 0) << run.log;
    ASSERT_TRUE(run.state.contains("Localizer")) << run.log;
    EXPECT_EQ(run.state["Localizer"]["language"], "French");
}

TEST(SplashToGame, StaysInTheIntroUntilItHasPlayed) {
    GameRun run;
    run.frames = 90;  // 1.5 s: in "Init", before the last intro frame
    ASSERT_EQ(run.Run(), 0) << run.log;
    EXPECT_FALSE(run.state.contains("GameManager")) << run.state.dump(2);
    EXPECT_FALSE(run.prefs.is_object() && run.prefs.contains("SavedVersion"))
        << "no preference is written before the start-up runs";
}
