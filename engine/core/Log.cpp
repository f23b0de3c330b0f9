/*
 * Keeps one process-wide log state and sends each line to stderr and to the registered listeners.
 * Write counts the line, copies the listener list under the lock, prints, and then calls the
 * listeners with the lock released. LogCapture is such a listener, registered for as long as it
 * lives.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// The mutex guards `listeners` and `nextId`; the atomics are read and written without it.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    std::atomic<int> printLevel{0};
    std::atomic<bool> quiet{false};
    std::atomic<int> errors{0};
    std::atomic<int> warnings{0};
};
LogState& State() {
    static LogState* s = new LogState();  // never destroyed: logging may happen during static teardown
    return *s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        default:
            return "[error] ";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level == LogLevel::Error) s.errors++;
    if (level == LogLevel::Warning) s.warnings++;
    std::string line(message);
    std::vector<Listener> copy;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        copy.reserve(s.listeners.size());
        // Calling copies lets a listener log, or add and remove listeners, without deadlocking on
        // the mutex. A listener removed meanwhile can still receive this line.
        for (auto& [id, l] : s.listeners) copy.push_back(l);
    }
    // Quiet and the print level affect stderr only; counters and listeners see the line anyway. At
    // level Warning (1), an Info line (0) is not printed.
    if (!s.quiet && static_cast<int>(level) >= s.printLevel) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    }
    for (auto& l : copy) l(level, line);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids only count up, so an old id never comes to mean a newer listener.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetPrintLevel(LogLevel level) {
    State().printLevel = static_cast<int>(level);
}
void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}
int Log::ErrorCount() {
    return State().errors;
}
int Log::WarningCount() {
    return State().warnings;
}

LogCapture::LogCapture() {
    // The lambda holds this object's address, so the capture must stay in place until its
    // destructor unregisters it.
    id_ = Log::AddListener([this](LogLevel l, const std::string& m) { lines_.emplace_back(l, m); });
}
LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& [l, m] : lines_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& [l, m] : lines_) n += (l == level);
    return n;
}

}  // namespace engine
