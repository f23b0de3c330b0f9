#pragma once
#include <string>
#include <string_view>

namespace engine {

// The system clipboard (text). Headless runs, and runs without a video system, keep the text in the
// engine context instead, where tests read it back.
class Clipboard {
public:
    // False when the platform refused it (logged).
    static bool SetText(std::string_view text);
    static std::string GetText();
};

}  // namespace engine
