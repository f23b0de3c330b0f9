/*
 * Soaks the game by playing it run after run on one data folder and judging each run by its exit,
 * its log and its time. Play decides how many runs there are, draws a seed for each and adds up
 * the results; RunOnce writes the input script, starts the child and samples its memory until it
 * ends. The data folder is carried from run to run, so progress is read before and after each one
 * to tell what that run added.
 */
#include "Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "Child.h"
#include "RandomInput.h"
#include "RunLog.h"
#include "StoredFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace soak {

namespace {
struct Sample {
    double seconds;
    long kb;
};

// The defaults stand for a run that never started: exit code -1, which Play counts as a problem,
// and a null state, which StateText prints as "no state written".
struct RunResult {
    int exitCode = -1, signal = 0;
    bool hung = false;
    double seconds = 0;
    long peakKb = 0;
    std::vector<Sample> samples;
    RunLog log;
    nlohmann::json state;
};

double Mb(long kb) {
    return kb / 1024.0;
}

// The last argument turns exceptions off: a missing, empty or cut-off file gives a discarded
// value, which is not an object, so a run that died early needs no special case.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

RunResult RunOnce(const PlayOptions& o, const fs::path& dataDir, const fs::path& runDir, uint64_t seed,
                  long long frames) {
    // The script depends on the seed and the number of frames alone, so the seed printed for a run
    // is enough to write the same input again.
    std::mt19937_64 rng(seed);
    fs::create_directories(runDir);
    {
        // The block around it closes the stream, so the script is complete on disk before the
        // child starts.
        std::ofstream script(runDir / "input.txt");
        for (const auto& line : RandomInput(rng, 0.0, frames / 60.0)) script << line << "\n";
    }
    Child child;
    Child::Options c;
    c.exe = o.exe;
    c.args = {"--headless",
              "--frames",
              std::to_string(frames),
              "--seed",
              std::to_string(seed % 1000000007),
              "--data-dir",
              dataDir.string(),
              "--input",
              (runDir / "input.txt").string(),
              "--state",
              (runDir / "state.json").string()};
    c.logFile = (runDir / "log.txt").string();
    RunResult r;
    std::string error, line;
    if (!child.Start(c, error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return r;
    }
    const auto start = Clock::now();
    for (;;) {
        // No probe is asked for, so Wait just sleeps up to 100 ms and looks for the end. That sets
        // the pace of the memory samples at about ten a second.
        if (child.Wait(100, line) == Child::Event::Exited) break;
        r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // A reading of 0 means that there was no figure to be had, and it would pull the means in
        // Growth down.
        if (long kb = child.ResidentKb()) r.samples.push_back({r.seconds, kb});
        if (r.seconds > o.timeoutSeconds) {
            r.hung = true;
            // Kill also reaps the child, so the exit code, signal and peak read below are set for
            // a hung run too: -1 and SIGKILL.
            child.Kill();
            break;
        }
    }
    // Taken again because the time from the loop is that of the last sample, up to one Wait before
    // the end.
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.exitCode = child.exitCode();
    r.signal = child.signal();
    r.peakKb = child.peakKb();
    r.log = RunLog::Scan(c.logFile);
    r.state = ReadJson(runDir / "state.json");
    return r;
}

// The resident memory once the run has settled (a fifth of the way in) and at its end, each the mean
// of a tenth of the samples.
bool Growth(const std::vector<Sample>& s, double& settled, double& end) {
    // Twenty samples make a tenth at least 2, so no mean divides by zero. On false, both results
    // are left unset.
    if (s.size() < 20) return false;
    auto mean = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += s[i].kb;
        return Mb(static_cast<long>(sum / (to - from)));
    };
    // With 100 samples, `settled` is the mean of samples 20 to 29 and `end` that of 90 to 99. The
    // first fifth is left out because loading would make any run look as if it grew.
    size_t tenth = s.size() / 10;
    settled = mean(2 * tenth, 3 * tenth);
    end = mean(s.size() - tenth, s.size());
    return true;
}

std::string StateText(const nlohmann::json& state) {
    if (!state.is_object()) return "no state written";
    auto get = [&](const char* a, const char* b) {
        // Each level is checked before it is indexed, since [] on a const json needs the key to
        // exist. A part missing from the state shows as "?".
        if (!state.contains(a) || !state[a].is_object() || !state[a].contains(b)) return std::string("?");
        return state[a][b].dump();
    };
    return "menu " + get("UserInterfaceController", "activeMenu") + ", score " + get("GameManager", "score") +
           ", difficulty " + get("GameManager", "difficulty") + ", hatched " + get("Player", "hatched") +
           ", energy " + get("Player", "energy");
}

long long Count(const Progress& p, const char* key) {
    auto it = p.counts.find(key);
    return it == p.counts.end() ? 0 : it->second;
}
}  // namespace

int Play(const PlayOptions& o) {
    const fs::path dataDir = o.work / "data";
    fs::remove_all(o.work);
    fs::create_directories(dataDir);
    // Gives one seed per run and nothing else, so the seed of run number i follows from o.seed and
    // i, however long the runs before it took.
    std::mt19937_64 seeds(o.seed);
    const auto start = Clock::now();
    int problems = 0, runs = 0;
    std::map<std::string, int> errors;
    long long framesPlayed = 0;
    long peakKb = 0;
    std::printf("soak: %s, seed %llu, data folder %s\n", o.exe.c_str(),
                static_cast<unsigned long long>(o.seed), dataDir.c_str());
    auto elapsedMinutes = [&] { return std::chrono::duration<double>(Clock::now() - start).count() / 60; };
    for (int i = 0;; ++i) {
        bool longRun = i == 0 && o.longFrames > 0;
        // The long run does not count towards o.runs and is not held to the minutes. With
        // longFrames set and runs at 4, i = 1 is short run 0, and i = 5 gives 4 and ends the loop
        // after five runs.
        int shortRuns = i - (o.longFrames > 0 ? 1 : 0);
        if (!longRun &&
            ((o.runs > 0 && shortRuns >= o.runs) || (o.minutes > 0 && elapsedMinutes() >= o.minutes)))
            break;
        const long long frames = longRun ? o.longFrames : o.frames;
        const uint64_t seed = seeds();
        Progress before = ReadProgress(ReadStoredFiles(dataDir));
        RunResult r = RunOnce(o, dataDir, o.work / ("run-" + std::to_string(i)), seed, frames);
        Progress after = ReadProgress(ReadStoredFiles(dataDir));
        ++runs;
        framesPlayed += frames;
        peakKb = std::max(peakKb, r.peakKb);
        // Several faults in one run still make one problem, as `bad` is added as 0 or 1. Error
        // lines count here when strict is set; otherwise they are just listed.
        bool bad = r.hung || r.exitCode != 0 || r.log.sanitizerReports || (o.strict && r.log.errorLines);
        for (const auto& [line, n] : r.log.errors) errors[line] += n;
        problems += bad;
        // At 60 frames a second, 3600 frames are a minute: 108000 print as 30 min. Games played
        // are the difference over this run, stars the total after it.
        std::printf(
            "run %d%s: seed %llu, %lld frames (%.0f min of play) in %.1f s, %s%s, peak %.0f MB, %lld games "
            "played, %lld stars; %s\n",
            i, longRun ? " (long)" : "", static_cast<unsigned long long>(seed), frames, frames / 3600.0,
            r.seconds, r.hung ? "hung, killed, " : "", EndText(r.exitCode, r.signal).c_str(), Mb(r.peakKb),
            Count(after, "GP") - Count(before, "GP"), Count(after, "Stars"), StateText(r.state).c_str());
        double settled, end;
        // Growth comes after longRun in the condition and fills both figures when it returns true,
        // so they are not read unset.
        if (longRun && Growth(r.samples, settled, end))
            std::printf(
                "  memory over the long run: %.1f MB once settled, %.1f MB at the end (%+.1f MB over %.0f s, "
                "%zu samples)\n",
                settled, end, end - settled, r.seconds, r.samples.size());
        if (r.log.errorLines || r.log.sanitizerReports)
            std::printf("  %d error line(s), %d sanitizer report(s):\n", r.log.errorLines,
                        r.log.sanitizerReports);
        for (const auto& f : r.log.firstFindings) std::printf("    %s\n", f.c_str());
        if (bad) std::printf("  log: %s\n", (o.work / ("run-" + std::to_string(i)) / "log.txt").c_str());
        std::fflush(stdout);
    }
    Progress last = ReadProgress(ReadStoredFiles(dataDir));
    // 216000 frames are an hour of play at 60 frames a second.
    std::printf(
        "soak: %d run(s), %.1f hours of play in %.1f min, peak memory %.0f MB, %lld games played in all, "
        "%d run(s) with problems\n",
        runs, framesPlayed / 216000.0, elapsedMinutes(), Mb(peakKb), Count(last, "GP"), problems);
    for (const auto& [line, n] : errors) std::printf("  %dx %s\n", n, line.c_str());
    return problems ? 1 : 0;
}

}  // namespace soak
