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

    int Run(const std::vector<std::string>& extraArgs = {});

    const std::filesystem::path& dataDir() const { return dataDir_; }
    nlohmann::json state;
    nlohmann::json prefs;
    std::string log;

private:
    std::filesystem::path dir_;
    std::filesystem::path dataDir_;
};
