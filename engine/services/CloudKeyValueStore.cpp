/*
 * Keeps a map of texts in the engine context and mirrors it to a JSON file. The calls that read or
 * change values run Load first, which reads the file once and fixes the path that Store later
 * writes to. Initialize only queues an answer; DeliverDueAnswers counts the queue down and runs
 * the callbacks, and values can be used before that. When a damaged file could not be set aside,
 * the store is blocked and changes stay in memory.
 */
#include "engine/services/CloudKeyValueStore.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/services/GameServices.h"
#include "engine/services/GameServicesPump.h"

namespace engine {

namespace {

using json = nlohmann::json;

struct Pending {
    // Calls of DeliverDueAnswers still to come, the one that answers included.
    int framesLeft;
    std::string message;
    CloudKeyValueStore::InitCallback callback;
};

struct State {
    bool loaded = false;
    bool blocked = false;  // a damaged document could not be set aside: nothing is written over it
    bool initialized = false;
    std::string path;
    std::map<std::string, std::string> values;
    std::vector<Pending> queue;
    std::string nextMessage = "OK";
    int nextDelay = 0;
};

State& S() {
    return EngineContext::Get<State>();
}

size_t Bytes(const std::map<std::string, std::string>& values) {
    size_t n = 0;
    for (auto& [k, v] : values) n += k.size() + v.size();
    return n;
}

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file is not tried again until Reset.
    s.loaded = true;
    const std::string folder = Application::persistentDataPath() + "/" + GameServices::kFolderName;
    s.path = folder + "/" + CloudKeyValueStore::kFileName;
    AtomicFile::RemoveLeftoverTemporaries(s.path);
    std::string text, error;
    AtomicFile::ReadResult r = AtomicFile::Read(s.path, text, CloudKeyValueStore::kMaxBytes * 2, &error);
    if (r == AtomicFile::ReadResult::Missing) return;
    std::string reason;
    if (r == AtomicFile::ReadResult::Ok) {
        if (auto values = CloudKeyValueStore::ParseDocument(text)) {
            s.values = std::move(*values);
            return;
        }
        reason = "it is not an object of texts within the store's limits";
    } else {
        reason = error.empty() ? "it cannot be read" : error;
    }
    std::string aside = AtomicFile::FreeTimestampedPath(folder, "KeyValueStore.damaged", ".json");
    // A Failed read goes straight to blocking, without an attempt to move the file; content that
    // was refused is moved aside first.
    if (r != AtomicFile::ReadResult::Failed && AtomicFile::MoveAside(s.path, aside)) {
        Log::Errorf(
            "CloudKeyValueStore: {0} is damaged ({1}); it was kept as {2} and the store starts empty.",
            s.path, reason, aside);
    } else {
        s.blocked = true;
        Log::Errorf("CloudKeyValueStore: {0} is damaged ({1}) and was left as it is; changes are not stored.",
                    s.path, reason);
    }
}

// Rewrites the whole document from memory. Load must have run, as it sets the path.
bool Store() {
    State& s = S();
    if (s.blocked) return false;
    json root = json::object();
    for (auto& [k, v] : s.values) root[k] = v;
    std::error_code ec;
    std::filesystem::create_directories(AtomicFile::FolderOf(s.path), ec);
    std::string error;
    if (AtomicFile::Write(s.path, root.dump(), &error)) return true;
    Log::Errorf("CloudKeyValueStore: cannot write {0} ({1}).", s.path, error);
    return false;
}

}  // namespace

std::optional<std::map<std::string, std::string>> CloudKeyValueStore::ParseDocument(std::string_view text) {
    if (text.size() > kMaxBytes * 2) return std::nullopt;
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || root.size() > kMaxKeys) return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto& [k, v] : root.items()) {
        // One unfit entry refuses the whole document, so no partial set of values is loaded.
        if (!v.is_string() || k.empty() || k.size() > kMaxKeyBytes) return std::nullopt;
        values[k] = v.get<std::string>();
    }
    return values;
}

void CloudKeyValueStore::Initialize(InitCallback callback) {
    Load();
    State& s = S();
    // A delay of 0 is answered by the next DeliverDueAnswers, a delay of 2 by the third; negative
    // delays count as 0.
    s.queue.push_back(Pending{1 + std::max(0, s.nextDelay), s.nextMessage, std::move(callback)});
    // A scripted answer serves one start, then the defaults return.
    s.nextMessage = "OK";
    s.nextDelay = 0;
    if (World* w = World::Current(); w && !w->FindSystem<GameServicesPump>()) w->System<GameServicesPump>();
}

bool CloudKeyValueStore::IsInitialized() {
    return S().initialized;
}

std::vector<std::string> CloudKeyValueStore::GetAllKeys() {
    Load();
    std::vector<std::string> keys;
    for (auto& [k, v] : S().values) keys.push_back(k);
    return keys;
}

std::optional<std::string> CloudKeyValueStore::GetString(std::string_view key) {
    Load();
    auto it = S().values.find(std::string(key));
    if (it == S().values.end()) return std::nullopt;
    return it->second;
}

bool CloudKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Load();
    State& s = S();
    if (key.empty() || key.size() > kMaxKeyBytes) {
        Log::Error("CloudKeyValueStore: a key must be 1 to 64 bytes long; nothing was stored.");
        return false;
    }
    // The limits are tested on a copy, so a refused write leaves the held values as they were, and
    // replacing a key counts only its new value.
    std::map<std::string, std::string> next = s.values;
    next[std::string(key)] = std::string(value);
    if (next.size() > kMaxKeys || Bytes(next) > kMaxBytes) {
        Log::Errorf("CloudKeyValueStore: storing {0} would pass the store's limits; nothing was stored.",
                    key);
        return false;
    }
    s.values = std::move(next);
    return Store();
}

void CloudKeyValueStore::DeleteKey(std::string_view key) {
    Load();
    // Deleting an absent key does not touch the file.
    if (S().values.erase(std::string(key))) Store();
}

bool CloudKeyValueStore::HasKey(std::string_view key) {
    Load();
    return S().values.count(std::string(key)) > 0;
}

void CloudKeyValueStore::ScriptInitialization(std::string message, int delayFrames) {
    S().nextMessage = std::move(message);
    S().nextDelay = delayFrames;
}

void CloudKeyValueStore::DeliverDueAnswers() {
    State& s = S();
    if (s.queue.empty()) return;
    // The queue is taken out first because a callback may call Initialize, which appends to
    // s.queue while this loop runs.
    std::vector<Pending> work;
    work.swap(s.queue);
    std::vector<Pending> waiting;
    for (Pending& p : work) {
        if (--p.framesLeft > 0) {
            waiting.push_back(std::move(p));
            continue;
        }
        // Set before the callback, which therefore sees IsInitialized as true. A later failure
        // does not clear it.
        if (p.message == "OK") s.initialized = true;
        if (p.callback) p.callback(p.message);
    }
    // Starts queued by callbacks go behind those still waiting, which keeps the order of the
    // calls.
    for (Pending& p : s.queue) waiting.push_back(std::move(p));
    s.queue = std::move(waiting);
}

// Also drops unanswered starts, a scripted answer and the blocked state.
void CloudKeyValueStore::Reset() {
    S() = State{};
}

}  // namespace engine
