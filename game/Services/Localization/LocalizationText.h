#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

// The language text files: one "key = value" entry per line; "//" starts a comment line; the split is at
// the first "="; key and value are trimmed; "\n" in a value is a line break; a line without "=" is
// skipped; a later entry replaces an earlier one. A UTF-8 byte-order mark and CR characters are dropped.
struct LocalizationText {
    static std::unordered_map<std::string, std::string> Parse(std::string_view text);
};
