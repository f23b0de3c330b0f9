#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace soak {

// What the game keeps in a data folder: relative path -> content. Left out: the folder lock, the cache,
// and the temporary files of writes in progress.
using StoredFiles = std::map<std::string, std::string>;
StoredFiles ReadStoredFiles(const std::filesystem::path& dataDir);

// Copies the game made of a file it could not use (damaged, refused, mistyped): each one means a file
// was found broken.
std::vector<std::string> SetAsideFiles(const StoredFiles& files);
// Files that should be JSON and are not; `name` for the message.
std::vector<std::string> UnparsableFiles(const StoredFiles& files);

// The counted progress: values that never fall while nobody spends, and the saved game's lists, each
// entry by its identity (a piece by its UID, an ability by its name).
struct Progress {
    std::map<std::string, long long> counts;  // "GP" (games played), "Stars", "Highscore"
    std::map<std::string, std::set<std::string>> lists;
    std::string problem;  // why the preferences or the saved game could not be read
};
Progress ReadProgress(const StoredFiles& files);

// What `after` lost against `before`: one line each. `counts` names which counts must not fall.
std::vector<std::string> Lost(const Progress& before, const Progress& after,
                              const std::set<std::string>& counts, bool lists);

}  // namespace soak
