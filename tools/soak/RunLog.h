#pragma once
#include <map>
#include <string>
#include <vector>

namespace soak {

// What a run's log says that a harness must report: error lines of the game, and reports of the address,
// leak and undefined-behaviour sanitizers.
struct RunLog {
    int errorLines = 0;
    int sanitizerReports = 0;
    std::vector<std::string> firstFindings;  // the first few of both, as they were printed
    std::map<std::string, int> errors;       // each error line, with how often it came

    static RunLog Scan(const std::string& path);
    bool clean() const { return errorLines == 0 && sanitizerReports == 0; }
};

// "exit 0", "killed by signal 11 (Segmentation fault)"...
std::string EndText(int exitCode, int signal);

}  // namespace soak
