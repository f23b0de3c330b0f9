#pragma once
#include <string>
#include <string_view>

namespace engine {

// Stops at each step of an atomic write so that a harness can kill the process there. Only builds made
// with DEEPLUME_SAVE_PROBES have it; in the player's build every call compiles to nothing.
//
// With DEEPLUME_SAVE_PROBE_FD=N in the environment, each step writes "<step>\t<path>\t<temporary>\n" to
// file descriptor N and stops the process (SIGSTOP); the harness reads the line, looks at the files and
// either kills the process or lets it go on (SIGCONT). With DEEPLUME_SAVE_FAULT=in-place, writes replace
// the file where it lies instead of renaming a complete copy over it: the fault the harness must catch.
class SaveProbe {
public:
    enum class Step {
        Before,   // nothing of this write is on disk yet
        Created,  // the file that will hold the new content exists, empty
        Written,  // the new content is complete and synced under the temporary name
        Renamed,  // the new content holds the target's name
    };

#ifdef DEEPLUME_SAVE_PROBES
    static void Reached(Step step, const std::string& path, const std::string& temporary = {});
    static bool FaultInjected();
    static bool WriteInPlace(const std::string& path, std::string_view data, std::string* error);
#else
    static void Reached(Step, const std::string&, const std::string& = {}) {}
    static constexpr bool FaultInjected() {
        return false;
    }
    static bool WriteInPlace(const std::string&, std::string_view, std::string*) {
        return false;
    }
#endif
};

}  // namespace engine
