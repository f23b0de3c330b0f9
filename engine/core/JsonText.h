#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// JSON from files the game does not control (preferences, content, saved data). Writing, copying and
// comparing a JSON value recurse once per level, so a document nested thousands deep would run the stack
// out long after it was read: such a document is refused at the door.
class JsonText {
public:
    // Far above anything the game writes or authors (scenes nest objects a dozen levels).
    static constexpr int kMaxDepth = 128;

    // The nesting depth of the arrays and objects in `text` (0 for a scalar), counting no further than
    // `limit` + 1. Brackets inside strings do not count; the text need not be valid JSON.
    static int Depth(std::string_view text, int limit = kMaxDepth);

    // Parses `text` into `out`. False with `error` set when it is not JSON or nests deeper than `maxDepth`.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
                      int maxDepth = kMaxDepth);
};

}  // namespace engine
