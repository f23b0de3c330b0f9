#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/UICallbackList.h"

namespace engine {

// The toolkit's localisation table: one row per key, one column per language, and the language in use.
// Labels and windows look texts up by key; a key without a row is logged once and shows as the key.
//
// Table files (content/<name>.csv, loaded by resource name without the extension):
//   - UTF-8 (a leading byte-order mark is skipped), lines end in LF or CRLF;
//   - a line that starts with "//" is a comment, an empty line is skipped;
//   - the first other line is the header: a first cell naming the key column (its text is not used),
//     then one cell per language, named as the game names its languages ("English", "French", ...);
//   - every later line is a row: the key, then the texts in the header's order. Cells are separated
//     by commas; a cell in double quotes may hold commas, line breaks and doubled quotes ("");
//     backslash followed by n stands for a line break. Keys and header names are trimmed of blanks,
//     texts are kept as written. Missing cells are empty; a later row with the same key replaces it;
//   - a file with an unterminated quote, no header or a repeated language is refused as a whole (the
//     table keeps what it had), with the file named in the log.
// Several files can be loaded; their rows and languages are merged. A text left empty for the current
// language falls back to the first language of the table (English in the game's files).
class UILocalization {
public:
    // Loads content/<resourceName>.csv ("Localization/Encyclopedia"). False, logged, when it is missing
    // or malformed.
    bool Load(std::string_view resourceName);
    // The same from text already read; `source` names it in log lines.
    bool LoadText(std::string_view text, std::string_view source);
    void Clear();

    // The language by name. A language that no table has is kept as the current name, and texts come
    // from the first column (logged once).
    void SetLanguage(std::string_view language);
    const std::string& language() const { return language_; }
    const std::vector<std::string>& knownLanguages() const { return languages_; }

    bool Exists(std::string_view key) const;
    // The text of `key` in the current language; the key itself when there is no row for it.
    const std::string& Get(std::string_view key);

    // Raised after the language changes or a table loads, so that localised labels refresh.
    UICallbackList<> onLocalize;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Row = std::vector<std::string>;  // by index into languages_
    int LanguageIndex(std::string_view name) const;

    std::vector<std::string> languages_;
    std::unordered_map<std::string, Row, Hash, std::equal_to<>> rows_;
    std::unordered_set<std::string, Hash, std::equal_to<>> missingKeys_;
    std::string language_;
    int current_ = -1;
    bool reportedLanguage_ = false;
};

}  // namespace engine
