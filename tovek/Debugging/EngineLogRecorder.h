#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tovek/Debugging/LogEntry.h"
#include "tovek/Singleton.h"

namespace Tovek::Debugging {

// Debug aid: keeps the latest engine log messages for copying to the clipboard. Its operations are
// bound to debug controls in the scenes; nothing in the game calls them.
class EngineLogRecorder : public Singleton<EngineLogRecorder> {
public:
    static constexpr int INITIAL_CHARACTER_CAPACITY = 15000;
    static constexpr int MAXIMUM_NUMBER_OF_RECORDED_LOGS = 50;

    ~EngineLogRecorder() override;

    // Starts recording. Calling it again keeps the single subscription and the messages recorded.
    void Initialize();
    void CopyAllLogsToClipboard();
    void CopyAllDistinctLogsToClipboard();

    // A copy of the recorded messages, oldest first.
    std::vector<LogEntry> Entries() const;
    // What the log callback does with each message; public for messages that carry a stack trace.
    void HandleLogMessageReceived(const std::string& message, const std::string& stackTrace, LogType type);
    // The clipboard text for `entries`: each message, a blank and its stack trace, back to back.
    std::string BuildText(const std::vector<LogEntry>& entries);
    // The first of each group of equal entries, in their first order.
    static std::vector<LogEntry> Distinct(const std::vector<LogEntry>& entries);

    static void Reflect(engine::TypeBuilder<EngineLogRecorder>& t);

private:
    // The log callback may run on any thread and after this component is gone (the engine calls a copy
    // of its listener list), so the recorded list lives in a store the callback co-owns.
    struct Store {
        std::mutex lock;
        std::vector<LogEntry> _logEntries;
    };

    static void Append(Store& store, LogEntry entry);
    void CopyLogEntryListToClipboard(const std::vector<LogEntry>& entries);

    std::shared_ptr<Store> store_;
    int listenerId_ = 0;
    std::string _stringBuilder;
};

}  // namespace Tovek::Debugging
