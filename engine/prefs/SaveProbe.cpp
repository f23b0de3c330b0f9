/*
 * Each step of a save is reported as one line on a descriptor named in the environment, after
 * which the process stops itself until it is continued. A second environment setting selects a
 * deliberately unsafe write that goes straight into the target file and reports its own steps.
 * Both settings are read once, on first use, and kept for the life of the process.
 */
#include "engine/prefs/SaveProbe.h"

#ifdef DEEPLUME_SAVE_PROBES
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
int ProbeFd() {
    // An unset or empty variable gives -1, which makes Reached return without writing or stopping.
    static const int fd = [] {
        const char* v = std::getenv("DEEPLUME_SAVE_PROBE_FD");
        return v && *v ? std::atoi(v) : -1;
    }();
    return fd;
}

const char* StepName(SaveProbe::Step step) {
    switch (step) {
        case SaveProbe::Step::Before:
            return "before";
        case SaveProbe::Step::Created:
            return "created";
        case SaveProbe::Step::Written:
            return "written";
        case SaveProbe::Step::Renamed:
            return "renamed";
    }
    return "?";
}
}  // namespace

void SaveProbe::Reached(Step step, const std::string& path, const std::string& temporary) {
    const int fd = ProbeFd();
    if (fd < 0) return;
    std::string line = std::string(StepName(step)) + "\t" + path + "\t" + temporary + "\n";
    // One write: the harness reads whole lines, and a line is short enough to arrive in one piece.
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return;
    ::raise(SIGSTOP);
}

bool SaveProbe::FaultInjected() {
    static const bool inPlace = [] {
        const char* v = std::getenv("DEEPLUME_SAVE_FAULT");
        return v && std::strcmp(v, "in-place") == 0;
    }();
    return inPlace;
}

bool SaveProbe::WriteInPlace(const std::string& path, std::string_view data, std::string* error) {
    // O_TRUNC empties the target before any new byte is written, so a kill at Created finds the
    // old content gone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    Reached(Step::Created, path, path);
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    // The call stands left of `&& ok` so that the sync, and the close after it, run even when an
    // earlier step failed.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    Reached(Step::Written, path, path);
    // Nothing is renamed here; the step is still reported, with an empty third field.
    Reached(Step::Renamed, path);
    return true;
}

}  // namespace engine
#endif
