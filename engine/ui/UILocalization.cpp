/*
 * Turns CSV text into a table of texts by key and language, and answers lookups from it. LoadText
 * parses the file and checks its header before it touches any member, then maps the file's columns
 * to indexes into languages_, fills rows_ and raises onLocalize. After a load each row is as long
 * as languages_, which lets Get index a row by current_ without a bounds check. current_ is -1
 * while the chosen language has no column; SetLanguage and LoadText may come in either order, as
 * both look it up.
 */
#include "engine/ui/UILocalization.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by n is replaced; any other backslash, also one at the very
        // end, is copied as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Splits the whole text into rows of cells; false on an unterminated quote.
bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t i = 0, n = text.size();
    int line = 1;
    while (i < n) {
        // Start of a line: comments and blank lines.
        if (text.compare(i, 2, "//") == 0) {
            while (i < n && text[i] != '\n') ++i;
            if (i < n) ++i, ++line;
            continue;
        }
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
            continue;
        }
        std::vector<std::string> row;
        std::string cell;
        bool quoted = false;
        // Kept because line moves on inside quoted cells, while the error should point at the
        // row's start.
        int rowLine = line;
        while (true) {
            // Both ways out of this loop push the pending cell, so a row has at least one cell and
            // "a,b," gives three, the last empty. LoadText relies on this when it reads row[0].
            if (i >= n) {
                row.push_back(std::move(cell));
                break;
            }
            char c = text[i];
            // A quote opens a quoted cell only as the cell's first character; after other text, a
            // blank included, it is kept as a plain character.
            if (c == '"' && cell.empty() && !quoted) {
                // A quoted cell runs to its closing quote; doubled quotes are one quote.
                quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    // CRLF inside quotes is stored as LF alone: the CR is skipped here and the LF
                    // is added on the next pass, which also counts the line.
                    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') {
                        ++i;
                        continue;
                    }
                    cell.push_back(text[i++]);
                }
                if (!closed) {
                    error = "unterminated quote in the row starting on line " + std::to_string(rowLine);
                    return false;
                }
                continue;
            }
            if (c == ',') {
                row.push_back(std::move(cell));
                cell.clear();
                quoted = false;
                ++i;
                continue;
            }
            if (c == '\n' || (c == '\r' && i + 1 < n && text[i + 1] == '\n')) {
                i += c == '\r' ? 2 : 1;
                ++line;
                row.push_back(std::move(cell));
                break;
            }
            cell.push_back(c);
            ++i;
        }
        rows.push_back(std::move(row));
    }
    return true;
}
}  // namespace

bool UILocalization::Load(std::string_view resourceName) {
    std::string path = std::string(resourceName) + ".csv";
    std::string text, error;
    if (!Resources::ReadText(path, text, &error)) {
        Log::Warningf("UILocalization: cannot load the table '{0}': {1}", resourceName, error);
        return false;
    }
    return LoadText(text, path);
}

bool UILocalization::LoadText(std::string_view text, std::string_view source) {
    std::vector<std::vector<std::string>> cells;
    std::string error;
    if (!ParseCsv(text, cells, error)) {
        Log::Errorf("UILocalization: {0} refused: {1}", source, error);
        return false;
    }
    if (cells.empty() || cells[0].size() < 2) {
        Log::Errorf("UILocalization: {0} refused: no header naming the languages", source);
        return false;
    }
    // Map the file's columns onto the table's languages, adding new ones.
    const auto& header = cells[0];
    // Names are gathered apart from languages_ so that a refused header leaves the table
    // unchanged.
    std::vector<std::string> names;
    for (size_t c = 1; c < header.size(); ++c) {
        std::string name(Trim(header[c]));
        if (name.empty()) {
            Log::Errorf("UILocalization: {0} refused: column {1} of the header has no language", source,
                        c + 1);
            return false;
        }
        for (auto& seen : names)
            if (seen == name) {
                Log::Errorf("UILocalization: {0} refused: language '{1}' appears twice", source, name);
                return false;
            }
        names.push_back(std::move(name));
    }
    // column[i] is the table index of the file's language i. With English and French in the table,
    // a header of key, French, German gives {1, 2} and German is appended to languages_.
    std::vector<int> column;
    for (auto& name : names) {
        int idx = LanguageIndex(name);
        if (idx < 0) {
            languages_.push_back(name);
            idx = static_cast<int>(languages_.size()) - 1;
        }
        column.push_back(idx);
    }
    int ignoredCells = 0;
    for (size_t r = 1; r < cells.size(); ++r) {
        const auto& row = cells[r];
        std::string key(Trim(row[0]));
        if (key.empty()) continue;
        Row values(languages_.size());
        for (size_t c = 1; c < row.size(); ++c) {
            if (c - 1 >= column.size()) {
                ++ignoredCells;
                continue;
            }
            values[static_cast<size_t>(column[c - 1])] = Unescape(row[c]);
        }
        rows_[key] = std::move(values);
    }
    if (ignoredCells > 0)
        Log::Warningf("UILocalization: {0}: {1} cells beyond the header's languages were ignored", source,
                      ignoredCells);
    // Rows from earlier files are widened for languages added above; without this Get would index
    // past their end.
    for (auto& [k, v] : rows_) v.resize(languages_.size());
    // A language set before its table arrived now has a column.
    if (current_ < 0 && !language_.empty()) current_ = LanguageIndex(language_);
    // Forgotten because the new table may have these keys; those still absent are logged again
    // when next asked for.
    missingKeys_.clear();
    // Raised last, as listeners such as UILocalize call Get and need the finished table.
    onLocalize.Invoke();
    return true;
}

void UILocalization::Clear() {
    languages_.clear();
    rows_.clear();
    missingKeys_.clear();
    // language_ is kept, so the next LoadText finds its column again. Clear itself does not raise
    // onLocalize.
    current_ = -1;
    reportedLanguage_ = false;
}

int UILocalization::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == name) return static_cast<int>(i);
    return -1;
}

void UILocalization::SetLanguage(std::string_view language) {
    if (language == language_ && current_ == LanguageIndex(language)) return;
    language_ = std::string(language);
    current_ = LanguageIndex(language);
    reportedLanguage_ = false;
    onLocalize.Invoke();
}

bool UILocalization::Exists(std::string_view key) const {
    return rows_.find(key) != rows_.end();
}

// The reference points into rows_ or missingKeys_, so a later load or Clear can end its life; copy
// the text to keep it longer.
const std::string& UILocalization::Get(std::string_view key) {
    auto it = rows_.find(key);
    if (it == rows_.end()) {
        auto m = missingKeys_.find(key);
        if (m != missingKeys_.end()) return *m;
        Log::Warningf("UILocalization: no text for the key '{0}'", key);
        // Storing the key both silences repeat warnings and gives a string that outlives the
        // caller's view, which the returned reference needs.
        return *missingKeys_.emplace(key).first;
    }
    const Row& row = it->second;
    if (current_ < 0 && !reportedLanguage_ && !languages_.empty()) {
        reportedLanguage_ = true;
        Log::Warningf("UILocalization: no column for the language '{0}'; texts come from '{1}'", language_,
                      languages_[0]);
    }
    if (current_ >= 0 && !row[static_cast<size_t>(current_)].empty())
        return row[static_cast<size_t>(current_)];
    if (!row.empty() && !row[0].empty()) return row[0];
    // A row with no text at all shows its key, as a missing one does.
    return *missingKeys_.emplace(key).first;
}

}  // namespace engine
