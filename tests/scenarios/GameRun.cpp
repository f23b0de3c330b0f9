/*
 * Turns the settings of a run into one shell command, waits for the game to finish, and loads its
 * output files into `log`, `state` and `prefs`. Everything sits in a temporary folder that lives
 * as long as the object, so a test places its own preferences under `dataDir()` before `Run` and
 * reads files there before the object goes.
 */
#include "GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Wraps a string in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
// A file that can't be opened gives an empty string, which the non-throwing parses below turn into
// a discarded JSON value.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
// Together with the process id, keeps the folders of several runs in one process apart.
std::atomic<int> g_counter{0};

// Adds "Intro" to the tutorials of the local saved game in the data folder's preferences.
void MarkIntroDone(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    fs::path file = dataDir / "preferences.json";
    nlohmann::json prefs = nlohmann::json::object();
    if (fs::exists(file)) {
        if (!fs::is_regular_file(file)) return;
        prefs = nlohmann::json::parse(ReadAll(file), nullptr, false);
    }
    if (!prefs.is_object()) return;  // a test's own damaged file stays as it is
    nlohmann::json record = nlohmann::json{{"Version", 130}};
    if (prefs.contains("Autosave_V2") && prefs["Autosave_V2"].is_string())
        record = nlohmann::json::parse(prefs["Autosave_V2"].get<std::string>(), nullptr, false);
    // A record the game will refuse (damaged, or from a newer app) is left byte for byte.
    if (!record.is_object() || record.value("Version", 0) > 130) return;
    // Indexing inserts null when the key is absent, so the array check covers both a missing and a
    // mistyped list.
    nlohmann::json& tutorials = record["Tutorials"];
    if (!tutorials.is_array()) tutorials = nlohmann::json::array();
    if (std::find(tutorials.begin(), tutorials.end(), "Intro") == tutorials.end())
        tutorials.push_back("Intro");
    prefs["Autosave_V2"] = record.dump();
    if (!prefs.contains("SaveGameVersion")) prefs["SaveGameVersion"] = 130;
    if (!prefs.contains("LegacySaveDataConverted")) prefs["LegacySaveDataConverted"] = true;
    std::ofstream(file) << prefs.dump();
}
}  // namespace

GameRun::GameRun() {
    dir_ = fs::temp_directory_path() /
           ("deeplume-run-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dataDir_ = dir_ / "data";
}

GameRun::~GameRun() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

int GameRun::Run(const std::vector<std::string>& extraArgs) {
    if (introTutorialDone) MarkIntroDone(dataDir_);
    fs::path inputFile = dir_ / "input.txt", stateFile = dir_ / "state.json", logFile = dir_ / "log.txt";
    {
        // The inner scope closes the stream, so the lines are on disk before the game starts.
        std::ofstream in(inputFile);
        for (auto& l : input) in << l << "\n";
    }
    // LC_ALL and LANGUAGE would take precedence over LANG, so both are emptied.
    std::string env = language.empty() ? "" : "LANG=" + Quote(language + ".UTF-8") + " LANGUAGE= LC_ALL= ";
    std::string cmd = env + Quote(DEEPLUME_EXE) + " --headless --frames " + std::to_string(frames) +
                      " --seed " + std::to_string(seed) + " --data-dir " + Quote(dataDir_.string()) +
                      " --input " + Quote(inputFile.string()) + " --state " + Quote(stateFile.string());
    if (!scene.empty()) cmd += " --scene " + Quote(scene);
    if (!capture.empty()) cmd += " --capture " + Quote(capture);
    for (auto& a : extraArgs) cmd += " " + Quote(a);
    cmd += " > " + Quote(logFile.string()) + " 2>&1";
    int status = std::system(cmd.c_str());
    log = ReadAll(logFile);
    state = nlohmann::json::parse(ReadAll(stateFile), nullptr, false);
    prefs = nlohmann::json::parse(ReadAll(dataDir_ / "preferences.json"), nullptr, false);
    // -1 means the command did not exit normally, for instance because a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
