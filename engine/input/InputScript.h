#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

// The scripted input of `--input FILE`: one event per line, `TIME ACTION ARGS`, TIME in real (unscaled)
// seconds since start, positions normalised to the screen (0,0 bottom left, 1,1 top right):
//   swipe X1 Y1 X2 Y2 DURATION   press at (X1,Y1), drag to (X2,Y2) over DURATION seconds, release
//   tap X Y                      press and release
//   doubletap X Y                two taps
//   key NAME                     press and release a key (SDL key names: Escape, Space, A, Left...)
//   pause | resume               the application going to the background and back
//   quit
// `#` starts a comment. A bad line is logged with its line number and skipped; the rest plays.
class InputScript {
public:
    enum class Action { Swipe, Tap, DoubleTap, Key, Pause, Resume, Quit };
    struct Event {
        double time = 0.0;
        Action action = Action::Tap;
        Vector2 from;
        Vector2 to;
        float duration = 0.0f;
        int32_t key = 0;  // SDL keycode
        std::string keyName;
        int line = 0;
    };

    // Parses `text`; `source` names it in the log. Returns the number of lines refused.
    int Parse(std::string_view text, std::string_view source = "input script");
    // Room for hours of scripted play (a swipe line is about 40 bytes).
    static constexpr size_t kMaxFileBytes = 32u << 20;

    // Reads and parses a file; false (logged, and said in `error`) when it cannot be read, is a folder
    // or is larger than kMaxFileBytes.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr);

    // In time order (lines with equal times keep their order).
    const std::vector<Event>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

private:
    std::vector<Event> events_;
};

}  // namespace engine
