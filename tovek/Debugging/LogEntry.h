#pragma once
#include <string>

#include "engine/core/Log.h"

namespace Tovek::Debugging {

// The kinds of engine log message; the engine's own levels map onto Log, Warning and Error.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

LogType LogTypeOf(engine::LogLevel level);

// One recorded engine log message.
class LogEntry {
public:
    LogEntry(std::string logString, std::string stackTrace, LogType type)
        : LogString(std::move(logString)), StackTrace(std::move(stackTrace)), Type(type) {}

    std::string LogString;
    std::string StackTrace;
    LogType Type;
};

}  // namespace Tovek::Debugging
