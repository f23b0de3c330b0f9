#pragma once
#include <string>
#include <string_view>

namespace engine {

// The preference store: typed values by key, held in memory and written to one file,
// `preferences.json` in the data folder, by Save. The file is a JSON object whose value kinds are the
// types: true/false for bools, integers for ints, numbers with a fraction or exponent for floats, strings.
//
// One store is current for the process. The executable opens it on the data folder at start and calls
// Save when the application pauses and when it quits; game code calls Save after changes that must not
// be lost. Main thread use is expected, but every call is serialised so that none can tear the store.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "preferences.json";

    // Makes the store of `dataFolder` current (creating the folder when missing) and loads its file. A file
    // that cannot be read as preferences (not JSON, nested too deep, too large, not a regular file) is
    // renamed preferences.damaged-<time>.json, reported in the log,
    // and the store starts empty; the damaged file is never written again. Unsaved changes of the
    // previous store are dropped (with a warning). Returns false when the folder cannot be used.
    static bool Open(const std::string& dataFolder);
    // Drops the current store without writing it; call Save first to keep changes.
    static void Close();
    static bool IsOpen();
    // The folder of the current store; empty when none is open.
    static std::string DataFolder();
    static std::string FilePath();

    // A number stored as a string, or a whole float asked as an int, reads as that number (logged once).
    // Any other value of another type than asked reads as the default: it is logged once and the file
    // as it was read is first copied to preferences.mistyped-<time>.json, since the caller will replace it.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetInt(std::string_view key, int value);
    // Non-finite values have no JSON form: they are refused with a warning and the old value kept.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    // The stored value in its file form (a string quoted, as JSON); empty when the key is missing. For
    // keeping a value aside or reporting it whatever its type.
    static std::string GetValueAsJson(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store to its file when it changed since it was loaded or last saved. Returns true when
    // the file on disk holds the store. A failed write is logged, the file keeps its previous content
    // and the changes stay pending, so the next Save tries again.
    static bool Save();
    static bool HasUnsavedChanges();
};

}  // namespace engine
