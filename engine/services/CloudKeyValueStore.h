#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Desktop stand-in for the platform's cloud key-value store: text values by key, kept as one JSON
// document (kFileName in the game services' folder of the persistent data folder), written atomically
// after every change. Reads and writes answer at once, as the platform's local copy of the store does;
// starting the store answers later, on the main thread (at the start of a frame), with "OK" or the
// reason it failed. A document that cannot be read is set aside and the store starts empty.
//
// The platform's limits hold: at most kMaxKeys keys, keys of at most 64 bytes, kMaxBytes in all; a
// write that would pass them is refused with a log line.
class CloudKeyValueStore {
public:
    static constexpr const char* kFileName = "KeyValueStore.json";
    static constexpr size_t kMaxKeys = 1024;
    static constexpr size_t kMaxKeyBytes = 64;
    static constexpr size_t kMaxBytes = 1u << 20;

    using InitCallback = std::function<void(const std::string& message)>;

    static void Initialize(InitCallback callback);
    static bool IsInitialized();
    static std::vector<std::string> GetAllKeys();
    static std::optional<std::string> GetString(std::string_view key);
    static bool SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static bool HasKey(std::string_view key);

    // The texts a stored document holds; none when it is not a JSON object of texts within the limits.
    static std::optional<std::map<std::string, std::string>> ParseDocument(std::string_view text);

    // --- For tests ---
    // The next start answers `message` (anything but "OK" is a failure), `delayFrames` frames late.
    static void ScriptInitialization(std::string message, int delayFrames = 0);
    static void DeliverDueAnswers();
    // Drops what is held in memory; the next call reads the data folder again.
    static void Reset();
};

}  // namespace engine
