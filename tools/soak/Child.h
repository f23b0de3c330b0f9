#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace soak {

// One run of the game as a child process, its output in a log file. With `probe`, the child gets the
// write end of a pipe as DEEPLUME_SAVE_PROBE_FD: a build with save probes then stops at each step of a
// save and says which (see engine/prefs/SaveProbe.h).
class Child {
public:
    struct Options {
        std::string exe;
        std::vector<std::string> args;
        std::vector<std::string> env;  // "NAME=value", added to the harness's own environment
        std::string logFile;
        bool probe = false;
    };
    enum class Event { None, Stopped, Exited };

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    bool Start(const Options& options, std::string& error);
    // Waits up to `timeoutMs` for the child to stop at a save step (`line` is what the probe said) or to
    // end. Returns None when neither happened in time.
    Event Wait(int timeoutMs, std::string& line);
    void Continue();
    void Kill();  // SIGKILL, then reaps it

    // The resident memory now, in KiB (0 once it ended).
    long ResidentKb() const;

    bool running() const { return running_; }
    // After the end: the exit code, or -1 when a signal ended it (`signal` says which).
    int exitCode() const { return exitCode_; }
    int signal() const { return signal_; }
    long peakKb() const { return peakKb_; }

private:
    void Reaped(int status, long maxRssKb);
    bool ReadLine(std::string& line);

    pid_t pid_ = -1;
    int probeFd_ = -1;
    std::string pending_;
    bool running_ = false;
    int exitCode_ = -1;
    int signal_ = 0;
    long peakKb_ = 0;
};

}  // namespace soak
