#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine log. Lines go to stderr (and to listeners, which may be called from any thread that logs).
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... A>
    static void Infof(std::string_view pattern, const A&... a) {
        Info(Format(pattern, a...));
    }
    template <typename... A>
    static void Warningf(std::string_view pattern, const A&... a) {
        Warning(Format(pattern, a...));
    }
    template <typename... A>
    static void Errorf(std::string_view pattern, const A&... a) {
        Error(Format(pattern, a...));
    }

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Lines below this level are not printed (listeners still get them). Info by default.
    static void SetPrintLevel(LogLevel level);
    static void SetQuiet(bool quiet);

    static int ErrorCount();
    static int WarningCount();
};

// Collects log lines while alive; for tests that check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }

private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace engine
