/*
 * Reads and writes the JSON list of sounds. Load hands the file's text to Parse, which checks the
 * document as a whole and then passes entries to ReadItem one at a time, keeping the good ones in
 * `items` and adding a line to `problems` for the others. ToJson and Save go the other way, from
 * `items` to text to file. Failures come back as false with a message, which the code writes as an
 * assignment followed by the comma operator.
 */
#include "engine/audio/SoundManifest.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

// Fills `item` while checking, so after a failure it may be half filled. Parse relies on that to
// name the bad entry, and adds the item only on success. Category, volume and loop may be absent
// and then keep their defaults; present with a wrong type, they refuse the item.
bool ReadItem(const nlohmann::json& j, SoundItem& item, std::string& why) {
    if (!j.is_object()) return why = "not an object", false;
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return why = "no name", false;
    item.name = name->get<std::string>();
    if (auto c = j.find("category"); c != j.end()) {
        if (!c->is_string() || c->get_ref<const std::string&>().empty()) return why = "bad category", false;
        item.category = c->get<std::string>();
    }
    if (auto v = j.find("volume"); v != j.end()) {
        if (!v->is_number()) return why = "bad volume", false;
        double vol = v->get<double>();
        // Out-of-range volumes are refused, not clamped: 1.2 drops the item instead of playing it
        // at 1.
        if (!std::isfinite(vol) || vol < 0.0 || vol > 1.0) return why = "volume out of 0..1", false;
        item.volume = static_cast<float>(vol);
    }
    if (auto l = j.find("loop"); l != j.end()) {
        if (!l->is_boolean()) return why = "bad loop", false;
        item.loop = l->get<bool>();
    }
    auto parts = j.find("parts");
    // An empty list is refused because the audio system takes turns modulo the number of parts.
    if (parts == j.end() || !parts->is_array() || parts->empty()) return why = "no parts", false;
    for (const auto& p : *parts) {
        SoundPart part;
        // A part that is not an object gets the end iterator, so the test below refuses it before
        // anything is dereferenced.
        auto f = p.is_object() ? p.find("file") : p.end();
        if (f == p.end() || !f->is_string() ||
            !SoundManifest::IsPlainFileName(f->get_ref<const std::string&>()))
            return why = "a part without a plain file name", false;
        part.file = f->get<std::string>();
        auto d = p.find("duration");
        // Zero is allowed. The length is required because music ends by this number and not by the
        // file.
        if (d == p.end() || !d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() < 0.0)
            return why = "a part without a duration", false;
        part.duration = static_cast<float>(d->get<double>());
        item.parts.push_back(std::move(part));
    }
    return true;
}

// Floats written as the short decimals they stand for (0.9, not 0.8999999761581421).
double Decimal(float v) {
    // 0.9f is about 0.899999976; times a million it rounds to 900000, and dividing gives the
    // double printed as 0.9. Digits past the sixth decimal are lost.
    return std::round(static_cast<double>(v) * 1e6) / 1e6;
}

}  // namespace

bool SoundManifest::IsPlainFileName(std::string_view name) {
    // The two dot names contain no separator, so the loop below would let them through.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

bool SoundManifest::Parse(std::string_view text, std::string& error, std::vector<std::string>& problems) {
    // Cleared first, so a refused document does not leave the previous list behind.
    items.clear();
    // With exceptions turned off, broken text yields a discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return error = "not a JSON object", false;
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<int>() != kFormat)
        return error = "unknown format (expected " + std::to_string(kFormat) + ")", false;
    auto sounds = doc.find("sounds");
    if (sounds == doc.end() || !sounds->is_array()) return error = "no \"sounds\" list", false;
    for (size_t i = 0; i < sounds->size(); ++i) {
        SoundItem item;
        std::string why;
        if (!ReadItem((*sounds)[i], item, why)) {
            // Entries are counted from 0, and the name is added when ReadItem got far enough to
            // find one.
            problems.push_back("sound #" + std::to_string(i) +
                               (item.name.empty() ? "" : " \"" + item.name + "\"") + ": " + why);
            continue;
        }
        bool duplicate = false;
        // Compares with kept items only, so a refused entry does not block a later good one of the
        // same name.
        for (const SoundItem& other : items) duplicate |= other.name == item.name;
        if (duplicate) {
            problems.push_back("sound \"" + item.name + "\" is listed twice; the first one is kept");
            continue;
        }
        items.push_back(std::move(item));
    }
    return true;
}

bool SoundManifest::Load(const std::filesystem::path& file, std::string& error,
                         std::vector<std::string>& problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Parse is not reached here, so the list has to be emptied separately.
        items.clear();
        return error = "cannot read " + file.string(), false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error, problems);
}

std::string SoundManifest::ToJson() const {
    // The ordered type keeps keys in the order written here, which gives the same text for the
    // same list.
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const SoundItem& item : items) {
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        // A brace list made up of pairs that start with a string becomes a JSON object, not an
        // array.
        for (const SoundPart& p : item.parts)
            parts.push_back({{"file", p.file}, {"duration", Decimal(p.duration)}});
        sounds.push_back({{"name", item.name},
                          {"category", item.category},
                          {"volume", Decimal(item.volume)},
                          {"loop", item.loop},
                          {"parts", std::move(parts)}});
    }
    nlohmann::ordered_json doc = {{"format", kFormat}, {"sounds", std::move(sounds)}};
    return doc.dump(1) + "\n";
}

bool SoundManifest::Save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write " + file.string(), false;
    out << ToJson();
    // Pushes buffered text out, so that a failed write shows in the check below and not unseen in
    // the destructor.
    out.flush();
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

}  // namespace engine
