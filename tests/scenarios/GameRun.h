#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

// Runs the real executable headless in a fresh data folder and reads back what it left: the exit code,
// the --state snapshot, the preferences and the log.
class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Input lines for --input; written to a file before the run.
    std::vector<std::string> input;
    long long frames = 120;
    unsigned seed = 7;
    std::string scene;
    std::string capture;
    // The system's language for the run (a locale name such as "ja_JP"); the environment's when empty.
    std::string language;
    // A returning player by default: before the run, the local saved game is made to list the intro
    // tutorial (kept with whatever else the test stored there). False plays a first start.
    bool introTutorialDone = true;

    int Run(const std::vector<std::string>& extraArgs = {});

    const std::filesystem::path& dataDir() const { return dataDir_; }
    nlohmann::json state;
    nlohmann::json prefs;
    std::string log;

private:
    std::filesystem::path dir_;
    std::filesystem::path dataDir_;
};
