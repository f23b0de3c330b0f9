#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The executable's flags. Everything else the game reads comes from content/ and the preferences.
struct CommandLine {
    bool headless = false;
    std::optional<long long> frames;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string inputFile;
    std::string stateFile;
    std::string captureFile;
    std::string audioFile;  // the run's mixed sound, as a WAV file
    std::string contentDir;
    std::string scene;           // test aid: start in this scene instead of the splash
    std::string signedInPlayer;  // test aid: the game services remember this player as signed in
    bool notch = false;          // simulate a phone's notch and rounded corners on the desktop
    bool help = false;

    // Returns false with `error` set when the arguments cannot be used.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
