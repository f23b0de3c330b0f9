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
#include <set>
#include <system_error>
#include <filesystem>
#include <variant>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace {

// Far above anything the game stores (the saved game is tens of kilobytes); a larger file is not ours,
// and the store never writes one it would refuse to read back.
constexpr size_t kMaxFileBytes = 16u << 20;
// The store's values are flat; a deeper file was not written by it.
constexpr int kMaxDepth = 64;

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
    // The file as read, kept until a value of the wrong kind makes the game replace one.
    std::string loadedText;
    std::set<std::string, std::less<>> mistypedReported;
    bool mistypedKeptAside = false;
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
    s.loadedText.clear();
    s.mistypedReported.clear();
    s.mistypedKeptAside = false;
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
    if (r != AtomicFile::ReadResult::Ok) {
        reason = error;
    } else if (!JsonText::Parse(text, root, reason, kMaxDepth)) {
        reason = "the file: " + reason;
    } else if (!root.is_object()) {
        reason = "the file does not hold a JSON object";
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
    s.loadedText = std::move(text);
}

const char* KindName(const Value& v) {
    static const char* names[] = {"a bool", "an int", "a float", "a string", "another kind of value"};
    return names[v.index()];
}

// A number kept under another kind (a count written as "7" or 7.0 by an edited or older file) still
// reads as that number. Empty when `v` holds no such number.
std::optional<double> AsNumber(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const std::string* str = std::get_if<std::string>(&v)) {
        double d;
        const char* end = str->data() + str->size();
        auto r = std::from_chars(str->data(), end, d);
        if (r.ec == std::errc() && r.ptr == end && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> Convert(const Value& v) {
    if constexpr (std::is_same_v<T, int>) {
        std::optional<double> d = AsNumber(v);
        if (d && *d == std::trunc(*d) && *d >= std::numeric_limits<int>::min() &&
            *d <= std::numeric_limits<int>::max())
            return static_cast<int>(*d);
    } else if constexpr (std::is_same_v<T, float>) {
        std::optional<double> d = AsNumber(v);
        if (d && std::fabs(*d) < 0x1.ffffffp+127) return static_cast<float>(*d);
    }
    return std::nullopt;
}

// A value that cannot be read as asked is about to be replaced by the caller's default: the file as it
// was loaded is kept aside first, once per store, so that nothing it held is lost. Called locked.
void KeepMistypedFileAside(Store& s) {
    if (s.mistypedKeptAside || s.loadedText.empty()) return;
    s.mistypedKeptAside = true;
    std::string aside = AtomicFile::FreeTimestampedPath(s.folder, "preferences.mistyped", ".json");
    std::string error;
    if (AtomicFile::Write(aside, s.loadedText, &error))
        Log::Warningf("PlayerPrefs: the preferences as they were read are kept as {0}.", aside);
    else
        Log::Errorf("PlayerPrefs: the preferences as they were read could not be kept aside ({0}).", error);
}

template <typename T>
std::optional<T> GetTyped(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    // Reported once per key: the game reads some values every frame.
    bool firstReport = s.mistypedReported.insert(it->first).second;
    std::optional<T> converted = Convert<T>(it->second);
    if (converted) {
        if (firstReport)
            Log::Warningf("PlayerPrefs: \"{0}\" is stored as {1}; it is read as the number it holds.", key,
                          KindName(it->second));
        return converted;
    }
    if (firstReport) {
        Log::Warningf(
            "PlayerPrefs: \"{0}\" is stored as {1} and cannot be read as {2}; it counts as the default.", key,
            KindName(it->second), KindName(Value(T{})));
        KeepMistypedFileAside(s);
    }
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
    AtomicFile::RemoveLeftoverTemporaries(s.path);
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
    s.loadedText.clear();
    s.mistypedReported.clear();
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
    // Compact: the file is read by the game, not by people, and indentation multiplies nested values.
    std::string text = root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (text.size() > kMaxFileBytes) {
        Log::Errorf(
            "PlayerPrefs: not saving, the preferences would take {0} bytes, over the limit of {1}; the "
            "changes stay pending.",
            text.size(), kMaxFileBytes);
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(s.path, text, &error)) {
        Log::Errorf("PlayerPrefs: saving failed ({0}); the changes stay pending.", error);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace engine
