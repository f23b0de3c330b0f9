/*
 * Runs another program by fork and exec with its output in a log file, and records how it ended.
 * After Start, the caller repeats Wait, with Continue after each Stopped, until it gets Exited or
 * calls Kill. Bytes from the pipe gather in pending_ until ReadLine can cut a full line from them.
 * Wait and Kill both hand the status of the reaped child to Reaped, which clears running_, so that
 * its pid is not signalled or waited for again.
 */
#include "Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace soak {

Child::~Child() {
    if (running_) Kill();
    if (probeFd_ >= 0) ::close(probeFd_);
}

bool Child::Start(const Options& o, std::string& error) {
    int pipeFds[2] = {-1, -1};
    if (o.probe && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    int log = ::open(o.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
        error = "cannot write " + o.logFile + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> argStore{o.exe};
    argStore.insert(argStore.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    // argv points into the strings of argStore, so argStore must not change from here until the
    // exec.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = o.env;
    if (o.probe) env.push_back("DEEPLUME_SAVE_PROBE_FD=" + std::to_string(pipeFds[1]));

    pid_ = ::fork();
    if (pid_ < 0) {
        error = std::string("no fork: ") + std::strerror(errno);
        ::close(log);
        return false;
    }
    if (pid_ == 0) {
        int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        if (o.probe) ::fcntl(pipeFds[1], F_SETFD, 0);  // the write end survives the exec
        // putenv keeps the pointer it is given instead of copying the text, so the strings in env
        // have to live until the exec. This runs after the fork, so the harness's own environment
        // stays as it was.
        for (auto& e : env) ::putenv(e.data());
        ::execv(o.exe.c_str(), argv.data());
        // Stderr is the log by now, so the reason lands there. Start still returns true in the
        // parent, which learns of the failure as exit code 127.
        std::fprintf(stderr, "soak: cannot start %s: %s\n", o.exe.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    ::close(log);
    // While the parent held its own copy of the write end, read could never return 0 to show that
    // the child closed its end.
    if (o.probe) {
        ::close(pipeFds[1]);
        probeFd_ = pipeFds[0];
    }
    pending_.clear();
    running_ = true;
    exitCode_ = -1;
    signal_ = 0;
    peakKb_ = 0;
    return true;
}

// An exit with code 3 gives exitCode_ 3 and leaves signal_ at 0; a SIGKILL gives -1 and 9.
void Child::Reaped(int status, long maxRssKb) {
    running_ = false;
    peakKb_ = maxRssKb;
    if (WIFEXITED(status)) {
        exitCode_ = WEXITSTATUS(status);
    } else {
        exitCode_ = -1;
        signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    if (probeFd_ >= 0) ::close(probeFd_);
    probeFd_ = -1;
}

bool Child::ReadLine(std::string& line) {
    size_t nl = pending_.find('\n');
    if (nl == std::string::npos) return false;
    line = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    return true;
}

Child::Event Child::Wait(int timeoutMs, std::string& line) {
    if (!running_) return Event::Exited;
    if (!ReadLine(line) && probeFd_ >= 0) {
        pollfd p{probeFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) > 0) {
            char buf[4096];
            ssize_t n = ::read(probeFd_, buf, sizeof buf);
            if (n > 0) {
                pending_.append(buf, static_cast<size_t>(n));
            } else if (n == 0) {
                ::close(probeFd_);  // the child is ending
                probeFd_ = -1;
            }
        }
    } else if (probeFd_ < 0) {
        ::poll(nullptr, 0, timeoutMs);
    }
    int status = 0;
    rusage usage{};
    if (ReadLine(line)) {
        // The probe stops the child right after its line; wait for the stop (or its end).
        pid_t r = ::wait4(pid_, &status, WUNTRACED, &usage);
        if (r == pid_ && WIFSTOPPED(status)) return Event::Stopped;
        if (r == pid_) Reaped(status, usage.ru_maxrss);
        return Event::Exited;
    }
    pid_t r = ::wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) {
        Reaped(status, usage.ru_maxrss);
        return Event::Exited;
    }
    return Event::None;
}

void Child::Continue() {
    if (running_) ::kill(pid_, SIGCONT);
}

void Child::Kill() {
    if (!running_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    // A signal to the harness can interrupt the wait; without another try the child would stay
    // unreaped.
    while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Reaped(status, usage.ru_maxrss);
}

long Child::ResidentKb() const {
    if (!running_) return 0;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        // Drops the rest of the line, so that its values are not taken for keys.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace soak
