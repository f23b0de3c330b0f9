/*
 * Guards the parser with a flat scan: Parse measures bracket depth with a loop and a counter, and
 * gives the text to nlohmann only if it is shallow enough.
 */
#include "engine/core/JsonText.h"

namespace engine {

int JsonText::Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // Stray closers must not take the count below zero, or they would hide later
                // nesting: "]][" still counts as 1.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    if (Depth(text, maxDepth) > maxDepth) {
        error = "it nests deeper than " + std::to_string(maxDepth) + " levels";
        out = nlohmann::json();
        return false;
    }
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error comes back as a discarded value, which `out` keeps.
    if (out.is_discarded()) {
        error = text.empty() ? "it is empty" : "it is not valid JSON";
        return false;
    }
    return true;
}

}  // namespace engine
