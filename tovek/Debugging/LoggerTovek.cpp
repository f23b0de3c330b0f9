/*
 * Passes messages to the engine log if the current mode allows it. The mode is read anew for each
 * message, so a change applies from the next one, and refused messages are dropped.
 */
#include "tovek/Debugging/LoggerTovek.h"

#include "engine/core/Log.h"

namespace Tovek::Debugging {

bool LoggerTovek::CanLog(bool onlyLogInVerboseMode) {
    switch (CurrentMode()) {
        case Mode::Disabled:
            return false;
        case Mode::Verbose:
            return true;
        case Mode::Normal:
            return !onlyLogInVerboseMode;
    }
    // Reached only if the mode holds a value outside the enum.
    return false;
}

void LoggerTovek::Log(std::string_view message, bool onlyLogInVerboseMode) {
    if (CanLog(onlyLogInVerboseMode)) engine::Log::Info(message);
}

void LoggerTovek::LogWarning(std::string_view message, bool onlyLogInVerboseMode) {
    if (CanLog(onlyLogInVerboseMode)) engine::Log::Warning(message);
}

void LoggerTovek::LogError(std::string_view message, bool onlyLogInVerboseMode) {
    if (CanLog(onlyLogInVerboseMode)) engine::Log::Error(message);
}

}  // namespace Tovek::Debugging
