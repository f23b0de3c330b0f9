// soak: the game's reliability trials, on the real executable.
//
//   soak play  --exe FILE [--runs N] [--frames N] [--long-frames N] [--minutes M] [--seed N] [--work DIR]
//              [--strict]
//       headless runs one after the other on one data folder with seeded random input; reports crashes,
//       hangs, sanitizer reports, error lines (a failure only with --strict), the peak memory of each
//       run, the memory of the long run over time, and the game's state at the end of each
//   soak kill  --exe FILE [--tries N] [--frames N] [--minutes M] [--seed N] [--work DIR] [--fault in-place]
//       runs killed with SIGKILL at random moments and at each step of a save, each followed by a start
//       that must succeed with every stored file whole and no counted progress lost (the executable needs
//       the save probes: -DDEEPLUME_SAVE_PROBES=ON, on in the sanitizer build)
//   soak check --exe FILE [--tries N] [--seed N] [--work DIR]
//       the kill harness's own check: with saves that write in place it must report a loss
//
// The exit code is 0 when nothing was found, 1 when something was, 2 when the trial could not run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "KillHarness.h"
#include "Play.h"

namespace {
int Usage() {
    std::fputs(
        "usage: soak play|kill|check --exe FILE [--work DIR] [--seed N]\n"
        "         play: [--runs N] [--frames N] [--long-frames N] [--minutes M] [--timeout SECONDS] "
        "[--strict]\n"
        "         kill, check: [--tries N] [--frames N] [--minutes M]; kill: [--fault in-place]\n",
        stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    soak::PlayOptions play;
    soak::KillOptions kill;
    std::string work = "/tmp/deeplume-soak-" + std::to_string(::getpid());
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--strict") {
            play.strict = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(v.c_str(), &end);
        const bool numeric = end && *end == '\0' && number >= 0;
        if (a == "--exe") {
            play.exe = kill.exe = v;
        } else if (a == "--work") {
            work = v;
        } else if (a == "--fault" && v == "in-place") {
            kill.faultInPlace = true;
            kill.stopAtFirstProblem = true;
        } else if (!numeric) {
            std::fprintf(stderr, "soak: %s %s: not a flag with a number\n", a.c_str(), v.c_str());
            return Usage();
        } else if (a == "--seed") {
            play.seed = kill.seed = static_cast<uint64_t>(number);
        } else if (a == "--runs") {
            play.runs = static_cast<int>(number);
        } else if (a == "--frames") {
            play.frames = kill.frames = static_cast<long long>(number);
        } else if (a == "--long-frames") {
            play.longFrames = static_cast<long long>(number);
        } else if (a == "--minutes") {
            play.minutes = kill.minutes = number;
        } else if (a == "--timeout") {
            play.timeoutSeconds = kill.timeoutSeconds = static_cast<int>(number);
        } else if (a == "--tries") {
            kill.tries = static_cast<int>(number);
        } else {
            return Usage();
        }
    }
    if (play.exe.empty() || access(play.exe.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "soak: --exe must name the game's executable\n");
        return Usage();
    }
    play.work = kill.work = work;
    if (mode == "play") return soak::Play(play);
    if (mode == "kill") return soak::KillTries(kill);
    if (mode == "check") {
        kill.faultInPlace = true;
        kill.stopAtFirstProblem = true;
        int r = soak::KillTries(kill);
        if (r == 2) return 2;
        std::printf(r == 1 ? "check: the kill harness caught the saves that write in place\n"
                           : "check: FAILED: the kill harness missed the saves that write in place\n");
        return r == 1 ? 0 : 1;
    }
    return Usage();
}
