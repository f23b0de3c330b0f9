/*
 * Turns the text of a language file into a key-to-text map in one pass, cutting the input line by
 * line as views and copying only the keys and values it keeps.
 */
#include "game/Services/Localization/LocalizationText.h"

namespace {
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}
std::string Unescape(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // Only a backslash followed by "n" is converted; any other backslash stays as written.
        if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (v[i] != '\r') {
            out += v[i];
        }
    }
    return out;
}
}  // namespace

std::unordered_map<std::string, std::string> LocalizationText::Parse(std::string_view text) {
    std::unordered_map<std::string, std::string> dict;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack a line break. Without this case npos + 1 would wrap to 0 and the
        // loop would never end.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::string_view t = Trim(line);
        if (t.starts_with("//")) continue;
        size_t eq = t.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(Trim(t.substr(0, eq)));
        // "Title = a=b" stores "a=b" under "Title", and "Title =" stores an empty text.
        dict[key] = Unescape(Trim(t.substr(eq + 1)));
    }
    return dict;
}
