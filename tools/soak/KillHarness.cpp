/*
 * Plays the game again and again on one data folder, kills it, and checks that the stored files
 * and the progress in them survive. KillTries first lets one run end by itself to learn its length
 * and number of saves, then draws a kill for each try from them. PlayAndKill follows the saves
 * through the probe and compares the files after the kill; Start then runs the game once more on
 * what is left. Harness carries the random generator, the problem count and the summary figures
 * from one try to the next, so the tries depend on their order.
 */
#include "KillHarness.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "Child.h"
#include "RandomInput.h"
#include "RunLog.h"
#include "StoredFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace soak {

namespace {
// The names as the probe sends them, in the order a save passes through them. PlayAndKill takes an
// index into this array as its killStep.
constexpr std::array<const char*, 4> kSteps = {"before", "created", "written", "renamed"};
const char* const kPlayer = "soak-player";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One line of the probe, its fields parted by tabs. Fields missing at the end of a line stay
// empty.
struct ProbeLine {
    std::string step, path, temporary;
};
ProbeLine Split(const std::string& line) {
    ProbeLine p;
    std::istringstream in(line);
    std::getline(in, p.step, '\t');
    std::getline(in, p.path, '\t');
    std::getline(in, p.temporary, '\t');
    return p;
}

// Keeps a reference to the options, which therefore have to outlive it. Problems and figures add
// up over all tries; none of them is reset between two.
struct Harness {
    const KillOptions& o;
    fs::path dataDir;
    std::mt19937_64 rng;
    int problems = 0;
    // The figures of the summary.
    int randomKills = 0, randomKillsInSave = 0, stepKills = 0, endedFirst = 0, starts = 0;
    std::map<std::string, int> killsByStep, killsByFile;
    size_t leftoverTemporaries = 0;
    int playErrorLines = 0;
    std::set<std::string> reportedAside;
    std::map<std::string, int> startErrors;

    Harness(const KillOptions& options) : o(options), dataDir(options.work / "data"), rng(options.seed) {}

    // Attempt 0 is the whole run before the tries. The flush shows a problem at once even when the
    // output goes to a file or a pipe.
    void Problem(int attempt, const std::string& what) {
        ++problems;
        std::printf("try %d: %s\n", attempt, what.c_str());
        std::fflush(stdout);
    }

    // Prepares a run in the folder `name` under the work folder. The name is the same for each
    // try, so a new run overwrites the script and the log of the one before. The random draws here
    // come from the shared generator, so adding or removing one changes the tries that follow.
    Child::Options Options(const std::string& name, long long frames, bool signedIn, bool withInput) {
        fs::path dir = o.work / name;
        fs::create_directories(dir);
        Child::Options c;
        c.exe = o.exe;
        uint64_t seed = rng() % 1000000007;
        c.args = {"--headless",         "--frames",   std::to_string(frames), "--seed",
                  std::to_string(seed), "--data-dir", dataDir.string()};
        if (withInput) {
            std::ofstream script(dir / "input.txt");
            // The script is timed in seconds at 60 frames each: 5400 frames get 90 seconds of
            // input.
            for (const auto& line : RandomInput(rng, 0.0, frames / 60.0)) script << line << "\n";
            c.args.insert(c.args.end(), {"--input", (dir / "input.txt").string()});
        }
        if (signedIn) c.args.insert(c.args.end(), {"--signed-in", kPlayer});
        if (o.faultInPlace) c.env.push_back("DEEPLUME_SAVE_FAULT=in-place");
        c.logFile = (dir / "log.txt").string();
        return c;
    }

    // A start with no input that must end by itself, cleanly.
    bool Start(int attempt, bool signedIn) {
        ++starts;
        Child child;
        Child::Options c = Options("start", 600, signedIn, false);
        std::string error, line;
        if (!child.Start(c, error)) {
            Problem(attempt, error);
            return false;
        }
        // The probe is off here, so Wait sleeps up to 50 ms and then looks whether the child has
        // ended. After a Kill on timeout the next Wait returns Exited, which ends the loop; the
        // exit code is then -1, so a hung start is reported as a failed one.
        const auto begin = Clock::now();
        while (child.Wait(50, line) != Child::Event::Exited)
            if (std::chrono::duration<double>(Clock::now() - begin).count() > o.timeoutSeconds) child.Kill();
        RunLog log = RunLog::Scan(c.logFile);
        // Errors about the stored files name them; the others (content, play) are the soak's to report.
        std::vector<std::string> aboutFiles;
        // An error line that contains the path of the data folder fails the start. The others are
        // added up by text for the summary and do not count as problems.
        for (const auto& [text, n] : log.errors) {
            if (text.find(dataDir.string()) != std::string::npos)
                aboutFiles.push_back(text);
            else
                startErrors[text] += n;
        }
        if (child.exitCode() == 0 && log.sanitizerReports == 0 && aboutFiles.empty()) return true;
        std::string what = "the next start failed (" + EndText(child.exitCode(), child.signal()) + ")";
        for (const auto& f : log.firstFindings) what += "\n    " + f;
        Problem(attempt, what + "\n    log: " + c.logFile);
        // The next start truncates this log, so a failed one is kept under the number of its try.
        fs::copy_file(c.logFile, o.work / ("start-" + std::to_string(attempt) + ".log"),
                      fs::copy_options::overwrite_existing);
        return false;
    }

    // Set-aside copies are reported once, when they appear; being copies of broken files, they are not
    // expected to parse.
    bool CheckFiles(int attempt, const StoredFiles& files, const char* when) {
        bool ok = true;
        std::vector<std::string> aside = SetAsideFiles(files);
        // insert tells whether the name is new. A copy found on an earlier try is still in the
        // folder but makes neither a problem nor a false result again.
        for (const auto& f : aside)
            if (reportedAside.insert(f).second) {
                Problem(attempt, std::string(when) + ": the game set " + f + " aside");
                ok = false;
            }
        // Works on a copy without the set-aside files, so that a broken one is not reported a
        // second time as unparsable.
        StoredFiles rest = files;
        for (const auto& f : aside) rest.erase(f);
        for (const auto& f : UnparsableFiles(rest)) {
            Problem(attempt, std::string(when) + ": " + f + " does not parse");
            ok = false;
        }
        return ok;
    }

    // What KillTries needs to know of a run. `seconds` and `killed` are filled in once the loop of
    // PlayAndKill is over; `saves` counts the renames seen on the way.
    struct Outcome {
        bool killed = false;
        double seconds = 0;
        int saves = 0;
    };

    // One play run on the folder, killed at `killAt` seconds or at the `killCount`-th arrival at step
    // `killStep` (-1: at no step), with every stored file compared after the kill to what was saved.
    Outcome PlayAndKill(int attempt, bool signedIn, double killAt, int killStep, int killCount) {
        Outcome out;
        // `saved` is what each file must hold: its content before the run, replaced at each rename
        // seen. `inFlight` is the complete new content of a save whose rename has not been
        // reported yet.
        StoredFiles saved = ReadStoredFiles(dataDir), inFlight;
        Child child;
        Child::Options c = Options("play", o.frames, signedIn, true);
        c.probe = true;
        std::string error, line;
        if (!child.Start(c, error)) {
            Problem(attempt, error);
            return out;
        }
        std::map<std::string, int> arrivals;
        bool inSave = false, killed = false;
        const auto begin = Clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
        for (;;) {
            // The short timeout lets the loop look at the clock every few milliseconds, so a kill
            // at a random moment comes close to its time even when no save is going on.
            Child::Event e = child.Wait(2, line);
            if (e == Child::Event::Exited) break;
            if (e == Child::Event::Stopped) {
                ProbeLine p = Split(line);
                std::string rel = fs::path(p.path).lexically_relative(dataDir).generic_string();
                // True from the first step reported until the rename, so a random kill between two
                // stops of one save counts as a kill during a save.
                inSave = p.step != "renamed";
                // The child stands still here, so the temporary file can be read whole. Once it
                // goes on, a kill may come before or after the actual rename, with no report of
                // which; that is why the check below accepts both contents.
                if (p.step == "written") inFlight[rel] = ReadFile(p.temporary);
                if (p.step == "renamed") {
                    saved[rel] = ReadFile(p.path);
                    inFlight.erase(rel);
                    ++out.saves;
                }
                // Arrivals are counted for the chosen step alone. With killStep 2 and killCount 3
                // the run dies at its third "written"; if it makes fewer, it plays to its end and
                // counts in endedFirst. SIGKILL works on a stopped process, so no Continue is
                // needed first.
                if (killStep >= 0 && p.step == kSteps[killStep] && ++arrivals[p.step] == killCount) {
                    child.Kill();
                    killed = true;
                    ++stepKills;
                    ++killsByStep[p.step];
                    ++killsByFile[rel];
                    break;
                }
                child.Continue();
                continue;
            }
            if (killAt >= 0 && elapsed() >= killAt) {
                child.Kill();
                killed = true;
                ++randomKills;
                randomKillsInSave += inSave;
                break;
            }
            if (elapsed() > o.timeoutSeconds) {
                child.Kill();
                Problem(attempt, "the run hung; log: " + c.logFile);
                return out;
            }
        }
        out.seconds = elapsed();
        out.killed = killed;
        if (!killed) {
            // The whole run, attempt 0, is meant to end by itself and is left out of this figure.
            endedFirst += attempt > 0;
            // Error lines of play are the soak's to report; here only what can harm the saved data counts.
            RunLog log = RunLog::Scan(c.logFile);
            playErrorLines += log.errorLines;
            if (child.exitCode() != 0 || log.sanitizerReports) {
                std::string what =
                    "the run failed by itself (" + EndText(child.exitCode(), child.signal()) + ")";
                for (const auto& f : log.firstFindings) what += "\n    " + f;
                Problem(attempt, what + "\n    log: " + c.logFile);
            }
        }
        StoredFiles now = ReadStoredFiles(dataDir);
        // Say a file held A and the run was killed after "written" with B: A and B both pass,
        // while half of B, an empty file or a missing one is a problem. Files that are not in
        // `saved` are left to CheckFiles.
        for (const auto& [rel, text] : saved) {
            auto it = now.find(rel);
            auto next = inFlight.find(rel);
            if (it == now.end())
                Problem(attempt, rel + " is gone");
            else if (it->second != text && (next == inFlight.end() || it->second != next->second))
                Problem(attempt, rel + " holds neither what was saved in it (" + std::to_string(text.size()) +
                                     " bytes) nor the new content (" + std::to_string(it->second.size()) +
                                     " bytes now)");
        }
        CheckFiles(attempt, now, "after the kill");
        return out;
    }

    // A kill between the creation and the rename of a temporary file can leave it behind. That is
    // counted for the summary, not as a problem. An error while walking the folder ends the count
    // early instead of throwing.
    void CountLeftovers() {
        leftoverTemporaries = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dataDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            leftoverTemporaries += it->path().filename().string().find(".tmp-") != std::string::npos;
    }
};
}  // namespace

// Returns 2 when the first run showed no save, since the tries would then prove nothing, 1 when
// there were problems and 0 otherwise.
int KillTries(const KillOptions& o) {
    // Deletes all that the work folder held, logs of earlier calls included, so that the game
    // starts from an empty data folder.
    fs::remove_all(o.work);
    Harness h(o);
    fs::create_directories(h.dataDir);
    const auto begin = Clock::now();
    std::printf("kill: %s, seed %llu, %d tries of %lld frames%s\n", o.exe.c_str(),
                static_cast<unsigned long long>(o.seed), o.tries, o.frames,
                o.faultInPlace ? ", with saves that write in place" : "");
    // A run to its end shows how long one takes and how many saves it makes; both set the kills.
    Harness::Outcome whole = h.PlayAndKill(0, false, -1, -1, 0);
    if (whole.saves == 0) {
        std::printf(
            "kill: the run made no save the harness could see: %s needs the save probes (a build "
            "with -DDEEPLUME_SAVE_PROBES=ON, as make sanitize's)\n",
            o.exe.c_str());
        return 2;
    }
    std::printf("kill: a whole run takes %.1f s and makes %d saves\n", whole.seconds, whole.saves);
    // The shortest whole run so far bounds the moments and the save counts drawn, so that most tries
    // end in a kill.
    double shortest = whole.seconds;
    int fewestSaves = whole.saves;
    int tried = 0;
    for (int attempt = 1; attempt <= o.tries; ++attempt) {
        tried = attempt;
        // The second half of the tries is signed in to the game services, so that the cloud copies are
        // written (and killed) too.
        bool signedIn = attempt > o.tries / 2;
        Progress had = ReadProgress(ReadStoredFiles(h.dataDir));
        // Odd tries get -1 and a random moment. Even ones take the steps in turn: try 2 gives 1
        // (created), 4 gives 2 (written), 6 gives 3 (renamed) and 8 gives 0 (before).
        int step = attempt % 2 == 0 ? (attempt / 2) % static_cast<int>(kSteps.size()) : -1;
        // Drawn on every try, though a kill at a random moment has no use for it. The limit is the
        // fewest saves of a whole run, so that the chosen arrival is likely to come.
        int count = std::uniform_int_distribution<int>(1, std::max(1, fewestSaves))(h.rng);
        double at = step < 0 ? std::uniform_real_distribution<double>(0.05, shortest)(h.rng) : -1;
        Harness::Outcome run = h.PlayAndKill(attempt, signedIn, at, step, count);
        if (!run.killed) {
            shortest = std::min(shortest, run.seconds);
            fewestSaves = std::max(1, std::min(fewestSaves, run.saves));
        }
        // Has to be read before Start, which runs the game on the same folder. `had` to `atKill`
        // shows what play lost, `atKill` to `after` what the next start lost.
        Progress atKill = ReadProgress(ReadStoredFiles(h.dataDir));
        // Play may spend stars, never games played or the best score.
        for (const auto& l : Lost(had, atKill, {"GP", "Highscore"}, false))
            h.Problem(attempt, "during play: " + l);
        if (!h.Start(attempt, signedIn)) continue;
        StoredFiles after = ReadStoredFiles(h.dataDir);
        if (!h.CheckFiles(attempt, after, "after the next start")) continue;
        for (const auto& l : Lost(atKill, ReadProgress(after), {"GP", "Stars", "Highscore"}, true))
            h.Problem(attempt, "the next start lost what was saved: " + l);
        if (o.stopAtFirstProblem && h.problems) break;
        if (o.minutes > 0 && std::chrono::duration<double>(Clock::now() - begin).count() > o.minutes * 60)
            break;
        if (attempt % 50 == 0 || attempt == o.tries) {
            std::printf("kill: %d tries, %d problem(s), %.1f min\n", attempt, h.problems,
                        std::chrono::duration<double>(Clock::now() - begin).count() / 60);
            std::fflush(stdout);
        }
    }
    h.CountLeftovers();
    Progress last = ReadProgress(ReadStoredFiles(h.dataDir));
    std::printf(
        "kill: %d tries in %.1f min: %d kills at a random moment (%d of them during a save), %d at a save "
        "step (",
        tried, std::chrono::duration<double>(Clock::now() - begin).count() / 60, h.randomKills,
        h.randomKillsInSave, h.stepKills);
    const char* sep = "";
    // exchange returns the old separator and stores the comma, so the first entry has none before
    // it.
    for (const auto& [step, n] : h.killsByStep)
        std::printf("%s%s %d", std::exchange(sep, ", "), step.c_str(), n);
    std::printf("), %d runs ended before their kill; files killed in a save:", h.endedFirst);
    for (const auto& [file, n] : h.killsByFile) std::printf(" %s %d", file.c_str(), n);
    auto count = [&](const char* key) { return last.counts.count(key) ? last.counts.at(key) : 0; };
    std::printf(
        "; %d starts after a kill; progress at the end: %lld games played, %lld stars; %zu temporary file(s) "
        "left; %d problem(s)\n",
        h.starts, count("GP"), count("Stars"), h.leftoverTemporaries, h.problems);
    if (!h.startErrors.empty()) std::printf("kill: error lines of the starts that name no stored file:\n");
    for (const auto& [text, n] : h.startErrors) std::printf("  %dx %s\n", n, text.c_str());
    return h.problems ? 1 : 0;
}

}  // namespace soak
