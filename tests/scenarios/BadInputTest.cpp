/*
 * Starts the game once for each entry of a table of damaged files, awkward folders and wrong
 * arguments, and checks how it ends. An entry prepares the data or content folder and may return
 * extra arguments; the loop then runs the game, compares the exit code and the log, and calls the
 * entry's own check if it has one. Preparation has to come before the run and the check after it,
 * since files on disk carry the case into the game and its results back out. Small helpers build
 * and read those files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game starts.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

std::string LastLine(const std::string& log) {
    size_t end = log.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    // Searches backwards from the last character that is not a newline, so trailing newlines do
    // not count. For the two lines ab and cd, end is 4 and start is 2, which gives two characters
    // from index 3: cd. With a single line there is no earlier newline and the text is taken from
    // index 0.
    size_t start = log.rfind('\n', end);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A content folder of one scene file.
fs::path ContentWithScene(const fs::path& root, const std::string& name, const std::string& text) {
    fs::path content = root / "content";
    Write(content / "scenes" / (name + ".json"), text);
    return content;
}

// The shipped content with one database file replaced.
fs::path ContentWithDatabaseFile(const fs::path& root, const std::string& file,
                                 const std::function<void(nlohmann::json&)>& edit) {
    fs::path content = root / "content";
    // The game is given a copy in which this one file is the only difference; links are copied as
    // links instead of being followed.
    fs::copy(DEEPLUME_CONTENT_DIR, content, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    nlohmann::json j = nlohmann::json::parse(Read(content / "database" / file));
    edit(j);
    Write(content / "database" / file, j.dump(1));
    return content;
}

// Each object opens a brace and a bracket, so 20,000 objects nest 40,002 levels deep with the
// outer pair. The text is built in loops, so its depth costs the test no stack.
std::string Nested(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

struct Case {
    const char* what;
    // Prepares the run; returns the extra arguments.
    std::function<std::vector<std::string>(GameRun&, const fs::path& root)> prepare;
    // 0 for a run that goes on despite what it met, 1 for a refused start, 2 for a refused input
    // file.
    int exitCode;
    const char* logHolds;  // for a refused start, part of the one line it ends with
    std::function<void(GameRun&)> check;
};

// Set by the second-copy case when it prepares and closed by its check. The lock has to be held
// while the game runs between the two, so the descriptor cannot be local to either.
int heldLock = -1;

const Case kCases[] = {
    {"preferences nested 50,000 deep",
     [](GameRun& r, const fs::path&) {
         // The brackets are balanced, so the text is well-formed JSON and its depth is the only
         // thing to object to.
         Write(r.dataDir() / "preferences.json",
               R"({"Stars": 3, "deep": )" + std::string(50000, '[') + std::string(50000, ']') + "}");
         r.scene = "HubRunTest";
         return std::vector<std::string>{};
     },
     0, "nests deeper than",
     [](GameRun& r) {
         EXPECT_EQ(FilesStartingWith(r.dataDir(), "preferences.damaged-").size(), 1u);
         EXPECT_EQ(r.prefs["Stars"], 5) << "a new store, with the start gift, is saved";
     }},
    {"preferences that are a pipe",
     [](GameRun& r, const fs::path&) {
         fs::create_directories(r.dataDir());
         // Opening a pipe for reading normally blocks until a writer appears, and none does here,
         // so a game that simply opened the file would hang.
         EXPECT_EQ(::mkfifo((r.dataDir() / "preferences.json").c_str(), 0644), 0);
         r.scene = "HubRunTest";
         return std::vector<std::string>{};
     },
     0, "not a regular file",
     [](GameRun& r) {
         EXPECT_EQ(FilesStartingWith(r.dataDir(), "preferences.damaged-").size(), 1u);
         EXPECT_EQ(r.prefs["Stars"], 5);
     }},
    {"a folder under the temporary file's old name",
     [](GameRun& r, const fs::path&) {
         fs::create_directories(r.dataDir() / "preferences.json.tmp");
         r.scene = "HubRunTest";
         return std::vector<std::string>{};
     },
     0, "", [](GameRun& r) { EXPECT_EQ(r.prefs["Stars"], 5) << "the save went through"; }},
    {"games played stored as a string",
     [](GameRun& r, const fs::path&) {
         Write(r.dataDir() / "preferences.json", R"({"GP": "7"})");
         r.scene = "HubRunTest";
         r.frames = 120;  // past the scene's game over
         return std::vector<std::string>{};
     },
     0, "read as the number it holds", [](GameRun& r) { EXPECT_EQ(r.prefs["GP"], 8); }},
    {"games played stored as a fraction",
     [](GameRun& r, const fs::path&) {
         Write(r.dataDir() / "preferences.json", R"({"GP": 7.5})");
         r.scene = "HubRunTest";
         r.frames = 120;  // past the scene's game over
         return std::vector<std::string>{};
     },
     0, "cannot be read as an int",
     [](GameRun& r) {
         // The 7.5 counts as nothing, so the one game played makes 1, where the string "7" in the
         // case before made 8. The old file is put aside with its text unchanged.
         EXPECT_EQ(r.prefs["GP"], 1);
         auto aside = FilesStartingWith(r.dataDir(), "preferences.mistyped-");
         ASSERT_EQ(aside.size(), 1u);
         EXPECT_EQ(Read(aside[0]), R"({"GP": 7.5})");
     }},
    {"a second copy on the same data folder",
     [](GameRun& r, const fs::path&) {
         fs::create_directories(r.dataDir());
         // Closing on exec keeps this descriptor out of any program started from here, so the lock
         // stays with the test's process and the game meets it as one held by somebody else.
         heldLock = ::open((r.dataDir() / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
         EXPECT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
         Write(r.dataDir() / "preferences.json", R"({"Stars": 9})");
         return std::vector<std::string>{};
     },
     1, "another copy of the game is running",
     [](GameRun& r) {
         ::close(heldLock);
         EXPECT_EQ(r.prefs, nlohmann::json({{"Stars", 9}})) << "the first copy's file is untouched";
     }},
    {"a folder as the input file",
     [](GameRun&, const fs::path& root) {
         return std::vector<std::string>{"--input", root.string()};
     },
     2, "is a folder", nullptr},
    {"an input that never ends",
     [](GameRun&, const fs::path&) {
         return std::vector<std::string>{"--input", "/dev/zero"};
     },
     2, "over the limit", nullptr},
    {"an unknown scene",
     [](GameRun& r, const fs::path&) {
         r.scene = "Nowhere";
         return std::vector<std::string>{};
     },
     1, "there is no scene 'Nowhere'", nullptr},
    {"a missing content folder",
     [](GameRun&, const fs::path& root) {
         return std::vector<std::string>{"--content-dir", (root / "no-such-folder").string()};
     },
     1, "does not exist", nullptr},
    {"a content folder without scenes",
     [](GameRun& r, const fs::path& root) {
         // Without a scene name the game has to find its first scene in the content folder, which
         // is empty.
         r.scene.clear();
         fs::create_directories(root / "empty");
         return std::vector<std::string>{"--content-dir", (root / "empty").string()};
     },
     1, "holds no scene to start in", nullptr},
    {"a first scene that cannot be built",
     [](GameRun& r, const fs::path& root) {
         r.scene = "Broken";
         auto content =
             ContentWithScene(root, "Broken", R"({"objects": [{"components": [{"type": "Nothing"}]}]})");
         return std::vector<std::string>{"--content-dir", content.string()};
     },
     1, "the scene 'Broken' could not be built", nullptr},
    {"a scene nested 20,000 objects deep",
     [](GameRun& r, const fs::path& root) {
         r.scene = "Deep";
         auto content = ContentWithScene(root, "Deep", Nested(20000));
         return std::vector<std::string>{"--content-dir", content.string()};
     },
     1, "the scene 'Deep' could not be built",
     [](GameRun& r) { EXPECT_NE(r.log.find("scenes/Deep.json: it nests deeper than"), std::string::npos); }},
    {"a particle system of 2^31 particles",
     [](GameRun& r, const fs::path& root) {
         r.scene = "Sparks";
         auto content = ContentWithScene(
             root, "Sparks",
             R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "maxParticles": 2147483647}]}]})");
         return std::vector<std::string>{"--content-dir", content.string()};
     },
     1, "the scene 'Sparks' could not be built",
     [](GameRun& r) {
         EXPECT_NE(r.log.find("object 'Sparks': component 'ParticleSystem', field 'maxParticles'"),
                   std::string::npos);
     }},
    {"a game database without an ability the code uses",
     [](GameRun& r, const fs::path& root) {
         r.scene = "Survival_Legacy";
         auto content = ContentWithDatabaseFile(root, "abilities.json", [](nlohmann::json& j) {
             auto& list = j["abilities"];
             for (size_t i = 0; i < list.size(); ++i)
                 if (list[i]["name"] == "Magnet") list.erase(i);
         });
         return std::vector<std::string>{"--content-dir", content.string()};
     },
     1, "the game database is refused: no ability 'Magnet': the game's code uses it by name", nullptr},
};

}  // namespace

// Every bad file and bad argument met at start: the game neither crashes nor hangs nor loses a stored
// value, and a start that cannot go on ends non-zero with one line saying why.
TEST(BadInput, EachIsRefusedClearlyAndLosesNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        // These values are set before prepare runs, so a case can override them, as the fraction
        // case does with 120 frames.
        run.frames = 10;
        run.scene = "Placeholder";
        run.introTutorialDone = false;  // each case's stored files exactly as it wrote them
        // The root given to a case is the folder above the data folder, so content built there
        // stays apart from the stored preferences.
        std::vector<std::string> args = c.prepare(run, run.dataDir().parent_path());
        int code = run.Run(args);
        EXPECT_EQ(code, c.exitCode) << run.log;
        EXPECT_NE(run.log.find(c.logHolds), std::string::npos) << run.log;
        if (c.exitCode != 0) {
            // Finding the text at position 0 means the last line begins with it. The reason must
            // stand in that same line, not just somewhere earlier in the log.
            EXPECT_EQ(LastLine(run.log).rfind("deeplume: ", 0), 0u) << run.log;
            EXPECT_NE(LastLine(run.log).find(c.logHolds), std::string::npos) << run.log;
        }
        if (c.check) c.check(run);
    }
}
