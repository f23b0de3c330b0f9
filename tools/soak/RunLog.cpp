/*
 * Reads a run's log line by line and counts sanitizer reports apart from the game's error lines,
 * then words how the process ended. One line may add to both counts but is noted once.
 */
#include "RunLog.h"

#include <cstring>
#include <fstream>

namespace soak {

// A path that cannot be opened gives no lines, so the result equals that of an empty log.
RunLog RunLog::Scan(const std::string& path) {
    RunLog log;
    std::ifstream in(path);
    std::string line;
    auto note = [&](const std::string& l) {
        if (log.firstFindings.size() < 5) log.firstFindings.push_back(l.substr(0, 300));
    };
    while (std::getline(in, line)) {
        bool sanitizer = line.find("ERROR: AddressSanitizer") != std::string::npos ||
                         line.find("ERROR: LeakSanitizer") != std::string::npos ||
                         line.find("runtime error:") != std::string::npos;
        // The game's own errors, and the one line a start that cannot go on ends with.
        bool error = line.rfind("[error]", 0) == 0 || line.rfind("deeplume: ", 0) == 0;
        if (sanitizer) ++log.sanitizerReports;
        if (error) {
            ++log.errorLines;
            ++log.errors[line.substr(0, 300)];
        }
        if (sanitizer || error) note(line);
    }
    return log;
}

std::string EndText(int exitCode, int signal) {
    // The signal is read just when the exit code is negative.
    if (exitCode >= 0) return "exit " + std::to_string(exitCode);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

}  // namespace soak
