#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace soak {

struct PlayOptions {
    std::string exe;
    std::filesystem::path work;  // logs, scripts and the data folder of the runs
    uint64_t seed = 1;
    int runs = 4;               // 0: as many as the minutes allow
    long long frames = 108000;  // 30 minutes of play each
    long long longFrames = 0;   // a first run this long, whose memory is followed over time
    double minutes = 0;         // start no run once this much wall time has passed
    int timeoutSeconds = 900;   // a run that takes longer counts as hung
    bool strict = false;        // error lines fail the soak too (else they are listed)
};

// Runs of the real executable one after the other on one data folder, as a player's device would keep
// it, each with its own seeded random input. Prints a line per run and a summary; returns 0 when no run
// crashed, hung or printed a sanitizer report (nor, when strict, logged an error line).
int Play(const PlayOptions& options);

}  // namespace soak
