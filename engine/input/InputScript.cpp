/*
 * Turns script text into a time-sorted list of events. Load reads a file into memory under a size
 * cap and hands the text to Parse, which cuts it into lines and words, checks each line fully and
 * appends an event only when it passes. Both clear the earlier events first, so a failed Load
 * leaves the script empty. Refused lines go to the log and to Parse's count, which Load drops: it
 * returns true even if lines were refused.
 */
#include "engine/input/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The words are views into the caller's text, not copies, so they hold only while that text lives.
// Counting '\r' as a blank lets files with CRLF line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t s = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > s) w.push_back(line.substr(s, i - s));
    }
    return w;
}

// The whole word must be a number: "1.5s" stops from_chars before the end and is refused. The
// finite check turns away "inf" and "nan", which from_chars accepts.
bool Number(std::string_view s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

int InputScript::Parse(std::string_view text, std::string_view source) {
    events_.clear();
    int refused = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Stepping past the end on the last line ends the loop, as pos may equal text.size() after
        // a final newline; that gives one more empty line, which is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto bad = [&](const std::string& why) {
            ++refused;
            Log::Warning(std::string(source) + ":" + std::to_string(lineNo) + ": " + why + "; line skipped");
        };
        Event e;
        e.line = lineNo;
        if (!Number(w[0], e.time) || e.time < 0) {
            bad("the time must be a number of seconds from 0");
            continue;
        }
        if (w.size() < 2) {
            bad("no action");
            continue;
        }
        std::string_view action = w[1];
        size_t argc = w.size() - 2;
        std::vector<double> nums;
        bool numeric = true;
        for (size_t i = 2; i < w.size(); ++i) {
            double d;
            if (!Number(w[i], d)) numeric = false;
            nums.push_back(d);
        }
        // Indexes count from the first argument, not from the action. Callers test the argument
        // count first, so nums[i] exists.
        auto inScreen = [&](size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i)
                if (nums[i] < 0.0 || nums[i] > 1.0) return false;
            return true;
        };
        if (action == "swipe") {
            if (argc != 5 || !numeric) {
                bad("swipe takes X1 Y1 X2 Y2 DURATION");
                continue;
            }
            if (!inScreen(0, 4) || nums[4] < 0) {
                bad("swipe positions must lie in 0..1 and its duration be 0 or more");
                continue;
            }
            e.action = Action::Swipe;
            e.from = {static_cast<float>(nums[0]), static_cast<float>(nums[1])};
            e.to = {static_cast<float>(nums[2]), static_cast<float>(nums[3])};
            e.duration = static_cast<float>(nums[4]);
        } else if (action == "tap" || action == "doubletap") {
            if (argc != 2 || !numeric || !inScreen(0, 2)) {
                bad(std::string(action) + " takes X Y in 0..1");
                continue;
            }
            e.action = action == "tap" ? Action::Tap : Action::DoubleTap;
            e.from = e.to = {static_cast<float>(nums[0]), static_cast<float>(nums[1])};
        } else if (action == "key") {
            if (argc < 1) {
                bad("key takes a key name");
                continue;
            }
            // Key names may hold spaces ("Left Shift"): the rest of the line is the name.
            std::string name(w[2].data(),
                             static_cast<size_t>(w.back().data() + w.back().size() - w[2].data()));
            SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
            if (k == SDLK_UNKNOWN) {
                bad("unknown key '" + name + "'");
                continue;
            }
            e.action = Action::Key;
            e.key = k;
            e.keyName = name;
        } else if (action == "pause" || action == "resume" || action == "quit") {
            if (argc != 0) {
                bad(std::string(action) + " takes no arguments");
                continue;
            }
            e.action = action == "pause" ? Action::Pause : action == "resume" ? Action::Resume : Action::Quit;
        } else {
            bad("unknown action '" + std::string(action) + "'");
            continue;
        }
        events_.push_back(std::move(e));
    }
    // Lines may be written in any order. The stable sort keeps file order for equal times, so a
    // key line written before a quit line at the same second stays before it.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return refused;
}

bool InputScript::Load(const std::filesystem::path& file, std::string* error) {
    events_.clear();
    auto fail = [&](const std::string& why) {
        std::string line = "the input file " + file.string() + " " + why;
        Log::Error("Input script: " + line);
        if (error) *error = line;
        return false;
    };
    std::error_code ec;
    // Tested before opening, since some platforms let a folder be opened as a stream. The error
    // code overload does not throw; a path that can't be examined falls through to the open test.
    if (std::filesystem::is_directory(file, ec)) return fail("is a folder");
    std::ifstream f(file, std::ios::binary);
    if (!f) return fail("cannot be opened");
    // Read in pieces up to the limit: the file may be a pipe or a device that never ends.
    std::string text;
    char chunk[65536];
    // The last, short piece makes read fail yet still leaves bytes in gcount, so both are tested.
    // The limit is checked before appending, so text never grows beyond it.
    while (f.read(chunk, sizeof chunk) || f.gcount() > 0) {
        if (text.size() + static_cast<size_t>(f.gcount()) > kMaxFileBytes)
            return fail("is over the limit of " + std::to_string(kMaxFileBytes >> 20) + " MB");
        text.append(chunk, static_cast<size_t>(f.gcount()));
    }
    // Reaching the end of the file sets eof and fail but not bad, so only a real read error is
    // refused here.
    if (f.bad()) return fail("cannot be read");
    Parse(text, file.filename().string());
    return true;
}

}  // namespace engine
