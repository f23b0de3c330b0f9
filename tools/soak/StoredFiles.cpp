/*
 * Takes a snapshot of a data folder in memory and judges it there, so that two snapshots can be
 * compared after the game has run again. ReadStoredFiles makes the map that the other checks work
 * on; ReadProgress distils it into counts and lists, and Lost compares two such results. Broken
 * content becomes text in the results instead of an exception.
 */
#include "StoredFiles.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace soak {

namespace {
const char* const kPreferences = "preferences.json";
const char* const kSavedGameKey = "Autosave_V2";

bool IsTemporary(const std::string& name) {
    return name.find(".tmp-") != std::string::npos;
}

bool ShouldBeJson(const std::string& path) {
    // The cloud stand-in's saved games have no extension; the old binary record is "Autosave".
    fs::path p(path);
    // Thus "SavedGames/slot1" must parse, while "SavedGames/Autosave" and a plain "notes.txt" are
    // not tried.
    return p.extension() == ".json" ||
           (p.parent_path().filename() == "SavedGames" && p.filename() != "Autosave");
}

nlohmann::json Parse(const std::string& text) {
    // The false turns exceptions off: bad text gives a discarded value, which is neither an object
    // nor an array.
    return nlohmann::json::parse(text, nullptr, false);
}

// UID wins over Name; an entry with neither as a string is known by its whole JSON text, so a
// change inside it looks like a loss.
std::string Identity(const nlohmann::json& entry) {
    if (entry.is_string()) return entry.get<std::string>();
    if (entry.is_object())
        for (const char* key : {"UID", "Name"})
            if (auto it = entry.find(key); it != entry.end() && it->is_string())
                return it->get<std::string>();
    return entry.dump();
}
}  // namespace

StoredFiles ReadStoredFiles(const fs::path& dataDir) {
    StoredFiles files;
    std::error_code ec;
    // The error_code overloads end the walk on a failure instead of throwing, so a missing folder
    // gives an empty map.
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = fs::relative(it->path(), dataDir, ec).generic_string();
        if (it->is_directory(ec)) {
            // Stops the descent into the top-level cache alone; a deeper folder of that name has a
            // longer relative path.
            if (rel == "cache") it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec) || rel == "instance.lock" || IsTemporary(rel)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        files[rel] = s.str();
    }
    return files;
}

std::vector<std::string> SetAsideFiles(const StoredFiles& files) {
    std::vector<std::string> out;
    for (const auto& [path, text] : files)
        for (const char* mark : {".damaged-", ".refused-", ".mistyped-"})
            if (path.find(mark) != std::string::npos) out.push_back(path);
    return out;
}

std::vector<std::string> UnparsableFiles(const StoredFiles& files) {
    std::vector<std::string> out;
    for (const auto& [path, text] : files)
        if (ShouldBeJson(path) && Parse(text).is_discarded())
            out.push_back(path + " (" + std::to_string(text.size()) + " bytes)");
    return out;
}

Progress ReadProgress(const StoredFiles& files) {
    Progress p;
    auto it = files.find(kPreferences);
    if (it == files.end()) return p;  // a folder the game has not written yet holds no progress
    nlohmann::json prefs = Parse(it->second);
    if (!prefs.is_object()) {
        p.problem = std::string(kPreferences) + " is not a JSON object";
        return p;
    }
    for (const char* key : {"GP", "Stars"})
        if (auto v = prefs.find(key); v != prefs.end() && v->is_number_integer())
            p.counts[key] = v->get<long long>();
    auto saved = prefs.find(kSavedGameKey);
    if (saved == prefs.end()) return p;
    // The saved game is JSON text held in a JSON string, hence the second parse. A value of
    // another type becomes null and is reported below.
    nlohmann::json record = saved->is_string() ? Parse(saved->get<std::string>()) : nlohmann::json();
    if (!record.is_object()) {
        p.problem = std::string("the saved game in ") + kPreferences + " is not a JSON object";
        return p;
    }
    for (auto& [key, value] : record.items()) {
        if (key == "Highscore" && value.is_number_integer()) p.counts[key] = value.get<long long>();
        if (!value.is_array()) continue;
        auto& list = p.lists[key];
        // The set merges entries with the same identity, so losing one of two equal ones does not
        // show.
        for (const auto& entry : value) list.insert(Identity(entry));
    }
    return p;
}

std::vector<std::string> Lost(const Progress& before, const Progress& after,
                              const std::set<std::string>& counts, bool lists) {
    std::vector<std::string> out;
    if (!after.problem.empty()) out.push_back(after.problem);
    for (const auto& [key, was] : before.counts) {
        if (!counts.count(key)) continue;
        auto now = after.counts.find(key);
        // A count that vanished reads as 0: Stars at 12 before and absent after gives "Stars went
        // from 12 to 0".
        long long is = now == after.counts.end() ? 0 : now->second;
        if (is < was) out.push_back(key + " went from " + std::to_string(was) + " to " + std::to_string(is));
    }
    if (!lists) return out;
    for (const auto& [key, entries] : before.lists) {
        auto now = after.lists.find(key);
        for (const auto& e : entries)
            if (now == after.lists.end() || !now->second.count(e))
                out.push_back("the saved game's " + key + " lost " + e);
    }
    return out;
}

}  // namespace soak
