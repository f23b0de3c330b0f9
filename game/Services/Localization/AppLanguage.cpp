/*
 * Converts between the language enum, its English names and the system's language codes. The name
 * table is indexed by enum value, and both NameOf and Parse depend on that. FromSystemLanguage
 * tries the short codes first and then the full names through Parse.
 */
#include "game/Services/Localization/AppLanguage.h"

#include <cctype>

namespace {
// The cast to unsigned char matters, because std::tolower is undefined for negative char values
// such as UTF-8 bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const std::array<std::string, AppLanguageNames::Count>& AppLanguageNames::All() {
    // The order must follow the enum values: index 5 is German in both.
    static const std::array<std::string, Count> names{"English",    "French", "Spanish", "Italian",
                                                      "Portuguese", "German", "Russian", "Chinese",
                                                      "Japanese",   "Korean"};
    return names;
}

const std::string& AppLanguageNames::NameOf(AppLanguage language) {
    int i = static_cast<int>(language);
    // A value outside 0..9 reads entry 0, English, instead of running past the array.
    return All()[static_cast<size_t>(i >= 0 && i < Count ? i : 0)];
}

std::optional<AppLanguage> AppLanguageNames::Parse(std::string_view name) {
    for (int i = 0; i < Count; ++i)
        if (EqualsIgnoreCase(name, All()[static_cast<size_t>(i)])) return static_cast<AppLanguage>(i);
    return std::nullopt;
}

AppLanguage AppLanguageNames::FromSystemLanguage(std::string_view sys) {
    // ISO codes as SDL reports the desktop's locale; the simplified and traditional Chinese variants
    // ("zh-Hans", "zh-Hant") fall to English as the table says.
    static const std::pair<const char*, AppLanguage> codes[] = {
        {"zh", AppLanguage::Chinese},    {"fr", AppLanguage::French},   {"de", AppLanguage::German},
        {"it", AppLanguage::Italian},    {"ja", AppLanguage::Japanese}, {"ko", AppLanguage::Korean},
        {"pt", AppLanguage::Portuguese}, {"ru", AppLanguage::Russian},  {"es", AppLanguage::Spanish},
    };
    // Codes match only as a whole: "FR" gives French, but "fr-CA" matches neither a code nor a
    // name and ends as English.
    for (auto& [code, lang] : codes)
        if (EqualsIgnoreCase(sys, code)) return lang;
    if (auto named = Parse(sys)) return *named;
    return AppLanguage::English;
}
