#include "engine/serial/FieldSerializer.h"

#include <charconv>
#include <cstdlib>

namespace engine::serial_detail {

namespace {
void AppendPath(const Path* p, std::string& out) {
    if (!p || (!p->parent && !p->key)) return;
    AppendPath(p->parent, out);
    if (p->key) {
        if (!out.empty()) out += '.';
        out += p->key;
    } else {
        out += '[';
        out += std::to_string(p->index);
        out += ']';
    }
}
}  // namespace

void Reader::Issue(const Path& at, std::string_view problem) const {
    if (!report) return;
    std::string line;
    AppendPath(&at, line);
    if (line.empty()) line = "(record)";
    line += ": ";
    line += problem;
    report->issues.push_back(std::move(line));
}

// The float's shortest decimal form as a double: written as "0.1" rather than "0.10000000149011612",
// and read back as exactly the same float.
double FloatForJson(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void AppendString(std::string_view s, std::string& out) {
    // Printable ASCII needs escaping only for quotes and backslashes; anything else (control characters,
    // UTF-8, invalid bytes) is left to the library's writer so that both writers always agree.
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7F) {
            out += SerialJson(std::string(s)).dump(-1, ' ', false, SerialJson::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

void AppendNumber(double d, std::string& out) {
    out += SerialJson(d).dump();
}

bool ParseObject(std::string_view text, ReadJson& out, std::string* error) {
    // The JSON reader stops at a zero byte as if the text ended there; what follows would go unseen.
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "not valid JSON (a zero byte)";
        return false;
    }
    ReadJson j = ReadJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = text.empty() ? "empty text" : "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object but " + KindName(j);
        return false;
    }
    out = std::move(j);
    return true;
}

}  // namespace engine::serial_detail
