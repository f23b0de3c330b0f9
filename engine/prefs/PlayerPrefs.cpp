#include "engine/prefs/PlayerPrefs.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <filesystem>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace {

// Far above anything the game stores (the saved game is tens of kilobytes); a larger file is not ours.
constexpr size_t kMaxFileBytes = 64u << 20;

// Entries of a kind the store does not hold (null, arrays, objects, out-of-range numbers) are kept as
// they were read and written back unchanged, so that opening a file never loses a value.
using Value = std::variant<bool, int, float, std::string, nlohmann::json>;

struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    std::string folder;
    std::string path;
    bool dirty = false;
    // Set when the file exists but could neither be read nor moved aside: writing would destroy it.
    bool writeBlocked = false;
};

Store& S() {
    static Store* s = new Store();  // never destroyed: the executable may save during static teardown
    return *s;
}

Value FromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return j.get<bool>();
        case nlohmann::json::value_t::string:
            return j.get<std::string>();
        case nlohmann::json::value_t::number_integer: {
            int64_t v = j.get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
            return j;
        }
        case nlohmann::json::value_t::number_unsigned: {
            uint64_t v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
            return j;
        }
        case nlohmann::json::value_t::number_float: {
            double d = j.get<double>();
            // Up to half a step above the largest float still rounds to it ("3.4028235e+38" is FLT_MAX).
            if (std::fabs(d) < 0x1.ffffffp+127) return static_cast<float>(d);
            return j;
        }
        default:
            return j;
    }
}

// The float's shortest decimal form read back as a double, so that 0.1f is written "0.1" rather than
// "0.10000000149011612" and still reads back as exactly 0.1f. The writer adds ".0" to whole numbers.
double FloatForJson(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

nlohmann::json ToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, float>) {
                return FloatForJson(x);
            } else {
                return x;
            }
        },
        v);
}

// Loads `path` into the store. Called with the store locked.
void Load(Store& s) {
    s.values.clear();
    s.dirty = false;
    s.writeBlocked = false;
    std::string text, error;
    AtomicFile::ReadResult r = AtomicFile::Read(s.path, text, kMaxFileBytes, &error);
    if (r == AtomicFile::ReadResult::Missing) return;
    if (r == AtomicFile::ReadResult::Failed) {
        s.writeBlocked = true;
        Log::Errorf("PlayerPrefs: cannot read {0} ({1}); preferences start empty and will not be saved.",
                    s.path, error);
        return;
    }
    std::string reason;
    nlohmann::json root;
    if (r == AtomicFile::ReadResult::TooLarge) {
        reason = error;
    } else {
        root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            reason = text.empty() ? "the file is empty" : "the file is not valid JSON";
        } else if (!root.is_object()) {
            reason = "the file does not hold a JSON object";
        }
    }
    if (!reason.empty()) {
        std::string aside = AtomicFile::FreeTimestampedPath(s.folder, "preferences.damaged", ".json");
        std::string moveError;
        if (AtomicFile::MoveAside(s.path, aside, &moveError)) {
            Log::Errorf("PlayerPrefs: {0} is damaged ({1}); it was kept as {2} and preferences start empty.",
                        s.path, reason, aside);
        } else {
            s.writeBlocked = true;
            Log::Errorf(
                "PlayerPrefs: {0} is damaged ({1}) and could not be set aside ({2}); preferences start empty "
                "and will not be saved.",
                s.path, reason, moveError);
        }
        return;
    }
    for (auto& [key, value] : root.items()) {
        Value v = FromJson(value);
        if (std::holds_alternative<nlohmann::json>(v))
            Log::Warningf(
                "PlayerPrefs: the value of \"{0}\" is not a bool, int, float or string; it is kept as "
                "it is.",
                key);
        s.values.insert_or_assign(key, std::move(v));
    }
}

template <typename T>
std::optional<T> GetTyped(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void Put(std::string_view key, Value v) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(v));
    } else {
        if (it->second == v) return;
        it->second = std::move(v);
    }
    s.dirty = true;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataFolder) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dirty) Log::Warning("PlayerPrefs: opening another store drops unsaved preference changes.");
    std::string folder = dataFolder.empty() ? std::string(".") : dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    s.folder = folder;
    s.path = folder + "/" + kFileName;
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        s.values.clear();
        s.dirty = false;
        s.writeBlocked = false;
        Log::Errorf("PlayerPrefs: cannot use the data folder {0}; preferences start empty.", folder);
        return false;
    }
    // A temporary file left by an interrupted write is incomplete by definition.
    std::filesystem::remove(AtomicFile::TemporaryPathFor(s.path), ec);
    Load(s);
    return true;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dirty) Log::Warning("PlayerPrefs: closing the store drops unsaved preference changes.");
    s.values.clear();
    s.folder.clear();
    s.path.clear();
    s.dirty = false;
    s.writeBlocked = false;
}

bool PlayerPrefs::IsOpen() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return !s.path.empty();
}

std::string PlayerPrefs::DataFolder() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder;
}

std::string PlayerPrefs::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return GetTyped<int>(key).value_or(defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetTyped<float>(key).value_or(defaultValue);
}
bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return GetTyped<bool>(key).value_or(defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> v = GetTyped<std::string>(key);
    return v ? std::move(*v) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PlayerPrefs::SetBool(std::string_view key, bool value) {
    Put(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warningf("PlayerPrefs: refused to store a non-finite float under \"{0}\".", key);
        return;
    }
    Put(key, value);
}

std::string PlayerPrefs::GetValueAsJson(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return {};
    return ToJson(it->second).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::HasUnsavedChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.dirty;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.dirty) return !s.path.empty() && !s.writeBlocked;
    if (s.path.empty()) {
        Log::Error("PlayerPrefs: no data folder is open; preferences cannot be saved.");
        return false;
    }
    if (s.writeBlocked) {
        Log::Errorf("PlayerPrefs: not saving, {0} could not be read and writing would destroy it.", s.path);
        return false;
    }
    nlohmann::json root = nlohmann::json::object();
    for (auto& [key, value] : s.values) root[key] = ToJson(value);
    std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (!AtomicFile::Write(s.path, text, &error)) {
        Log::Errorf("PlayerPrefs: saving failed ({0}); the changes stay pending.", error);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace engine
