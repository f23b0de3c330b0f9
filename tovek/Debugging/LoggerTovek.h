#pragma once
#include <atomic>
#include <string_view>

namespace Tovek::Debugging {

// The framework's logger: writes to the engine log, unprefixed, when the process-wide mode allows it.
// The mode starts Disabled and the game never changes it; debug builds and tests switch it on.
class LoggerTovek {
public:
    enum class Mode { Disabled = 0, Verbose = 1, Normal = 2 };

    static Mode CurrentMode() { return mode_.load(std::memory_order_relaxed); }
    static void SetCurrentMode(Mode mode) { mode_.store(mode, std::memory_order_relaxed); }

    static bool CanLog(bool onlyLogInVerboseMode);
    static void Log(std::string_view message, bool onlyLogInVerboseMode = false);
    static void LogWarning(std::string_view message, bool onlyLogInVerboseMode = false);
    static void LogError(std::string_view message, bool onlyLogInVerboseMode = false);

private:
    // Atomic: loggers are called from the log recorder's thread-agnostic paths too.
    static inline std::atomic<Mode> mode_{Mode::Disabled};
};

}  // namespace Tovek::Debugging
