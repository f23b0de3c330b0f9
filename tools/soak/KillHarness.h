#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace soak {

struct KillOptions {
    std::string exe;  // a build with save probes (DEEPLUME_SAVE_PROBES; the sanitizer build has them)
    std::filesystem::path work;
    uint64_t seed = 1;
    int tries = 100;
    long long frames = 5400;    // the play of each try, before the kill
    bool faultInPlace = false;  // the harness's own check: the build's saves write in place
    int timeoutSeconds = 300;
    bool stopAtFirstProblem = false;
    double minutes = 0;  // stop after the try that passes this much wall time
};

// Tries that each start the game on one data folder with random input and kill it with SIGKILL, every
// other try at a random moment and otherwise at one step of a save (before its temporary file, once it
// exists, once it is written, after the rename; the steps in turn). After each kill every stored file
// must hold what was last saved in it or the complete new content, the JSON files must parse, the next
// start must succeed, and what it keeps of the counted progress (games played, stars, best score, the
// saved game's lists) must not have gone back. Returns 0 when nothing was lost.
int KillTries(const KillOptions& options);

}  // namespace soak
