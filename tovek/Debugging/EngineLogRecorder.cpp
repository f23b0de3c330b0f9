/*
 * Records engine log messages in a bounded list and copies them as text to the clipboard.
 * Initialize creates the shared store and subscribes a callback that appends to it; before that,
 * messages handed in are dropped and the list reads as empty. A copy takes a snapshot under the
 * store's lock, may drop repeats, and then builds the text outside the lock.
 */
#include "tovek/Debugging/EngineLogRecorder.h"

#include "engine/services/Clipboard.h"

#include "tovek/Debugging/LogEntryComparer.h"

namespace Tovek::Debugging {

LogType LogTypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return LogType::Error;
        case engine::LogLevel::Warning:
            return LogType::Warning;
        // Every other level counts as Log. Assert and Exception never come from here, only from
        // callers of HandleLogMessageReceived.
        default:
            return LogType::Log;
    }
}

void EngineLogRecorder::Reflect(engine::TypeBuilder<EngineLogRecorder>& t) {
    t.Message("Initialize", &EngineLogRecorder::Initialize);
    t.Message("CopyAllLogsToClipboard", &EngineLogRecorder::CopyAllLogsToClipboard);
    t.Message("CopyAllDistinctLogsToClipboard", &EngineLogRecorder::CopyAllDistinctLogsToClipboard);
}

EngineLogRecorder::~EngineLogRecorder() {
    // An id of 0 means that Initialize never subscribed.
    if (listenerId_) engine::Log::RemoveListener(listenerId_);
}

void EngineLogRecorder::Initialize() {
    if (listenerId_) return;  // a second subscription would record every message twice
    store_ = std::make_shared<Store>();
    // The callback holds the store weakly and locks it just for one append, so once the recorder
    // is gone a late message finds no store and is dropped.
    std::weak_ptr<Store> weak = store_;
    listenerId_ = engine::Log::AddListener([weak](engine::LogLevel level, const std::string& message) {
        if (auto store = weak.lock()) Append(*store, LogEntry(message, std::string(), LogTypeOf(level)));
    });
}

void EngineLogRecorder::HandleLogMessageReceived(const std::string& message, const std::string& stackTrace,
                                                 LogType type) {
    if (store_) Append(*store_, LogEntry(message, stackTrace, type));
}

void EngineLogRecorder::Append(Store& store, LogEntry entry) {
    std::lock_guard<std::mutex> guard(store.lock);
    store._logEntries.push_back(std::move(entry));
    // Each append adds one entry, so removing one is enough: the 51st message pushes out the
    // oldest.
    if (store._logEntries.size() > static_cast<size_t>(MAXIMUM_NUMBER_OF_RECORDED_LOGS))
        store._logEntries.erase(store._logEntries.begin());
}

std::vector<LogEntry> EngineLogRecorder::Entries() const {
    if (!store_) return {};
    std::lock_guard<std::mutex> guard(store_->lock);
    return store_->_logEntries;
}

std::vector<LogEntry> EngineLogRecorder::Distinct(const std::vector<LogEntry>& entries) {
    LogEntryComparer equal;
    std::vector<LogEntry> kept;
    for (const LogEntry& e : entries) {
        bool seen = false;
        // Compares against the kept entries only, so A, B, A gives A, B. With 50 entries that is
        // at most 1225 comparisons.
        for (const LogEntry& k : kept)
            if (equal(&k, &e)) {
                seen = true;
                break;
            }
        if (!seen) kept.push_back(e);
    }
    return kept;
}

std::string EngineLogRecorder::BuildText(const std::vector<LogEntry>& entries) {
    _stringBuilder.clear();
    _stringBuilder.reserve(INITIAL_CHARACTER_CAPACITY);
    for (const LogEntry& e : entries) {
        _stringBuilder += e.LogString;
        _stringBuilder += ' ';
        _stringBuilder += e.StackTrace;
    }
    // Returns a copy; the member stays behind as a reusable working buffer.
    return _stringBuilder;
}

void EngineLogRecorder::CopyLogEntryListToClipboard(const std::vector<LogEntry>& entries) {
    // `entries` is a copy taken under the lock: the platform is called without holding it.
    std::string text = BuildText(entries);
    // This warning may come back through the log callback into Append, which takes the store's
    // lock; holding it here could deadlock.
    if (!engine::Clipboard::SetText(text)) engine::Log::Warning("EngineLogRecorder: no clipboard available.");
}

void EngineLogRecorder::CopyAllLogsToClipboard() {
    CopyLogEntryListToClipboard(Entries());
}

void EngineLogRecorder::CopyAllDistinctLogsToClipboard() {
    CopyLogEntryListToClipboard(Distinct(Entries()));
}

}  // namespace Tovek::Debugging
