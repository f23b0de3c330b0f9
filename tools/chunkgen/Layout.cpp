/*
 * Reads chunks.txt and the layout files it names into a ChunkContent, and offers lookups,
 * mirroring and name helpers on the result. ReadChunkContent goes through the list and hands each
 * layout not yet loaded to ReadLayout, which picks a parser by the key of each line. The parsers
 * fill the same Layout and append to the same list of problems, and use Declares and FindExit to
 * refuse what an earlier line already took. Checks that need both the grid and the declarations
 * wait until the file is read. An error seldom stops the reading, so one run can report many.
 */
#include "Layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace chunkgen {

const char* SideName(Side s) {
    switch (s) {
        case Side::Forward:
            return "forward";
        case Side::Right:
            return "right";
        case Side::Back:
            return "back";
        case Side::Left:
            return "left";
    }
    return "?";
}

// Gives null when the layout has no exit on that side. The pointer goes into `exits`, so it must
// not be kept while exits are still being added.
const Exit* Layout::FindExit(Side s) const {
    for (const Exit& e : exits)
        if (e.side == s) return &e;
    return nullptr;
}

// Null when no 'place' line names the letter; a letter used by a teleport is not found here,
// Declares covers both. The pointer goes into `placements` and is lost when that vector grows.
const Placement* Layout::FindPlacement(char letter) const {
    for (const Placement& p : placements)
        if (p.letter == letter) return &p;
    return nullptr;
}

// ParseTeleport and ParsePlacement both ask this before they add anything, so a letter gets one
// meaning whichever of the two lines comes first.
bool Layout::Declares(char letter) const {
    for (const TeleportLink& t : teleports)
        if (t.from == letter || t.to == letter) return true;
    return FindPlacement(letter) != nullptr;
}

Place Layout::CellPlace(int row, int col) const {
    // The line of the row; the column is in the message.
    (void)col;
    return {file, gridLine + row};
}

// Mirrors left and right on a copy and leaves this layout as it was. The row "#..a" becomes
// "a..#", while forward and back stay. Mood bands count rows and teleports go by letter, so
// neither needs a change. A new member that depends on columns or sides has to be mirrored here
// too.
Layout Layout::Flipped() const {
    Layout l = *this;
    for (std::string& row : l.grid) std::reverse(row.begin(), row.end());
    // The else matters: two separate ifs would turn Left into Right and straight back again.
    for (Exit& e : l.exits) {
        if (e.side == Side::Left)
            e.side = Side::Right;
        else if (e.side == Side::Right)
            e.side = Side::Left;
    }
    for (Placement& p : l.placements) {
        if (p.facing == Side::Left)
            p.facing = Side::Right;
        else if (p.facing == Side::Right)
            p.facing = Side::Left;
    }
    return l;
}

// Returns a reference to one static list, so ParseMood can take begin() and end() from separate
// calls and still get a matching pair. Returning by value would break that search.
const std::vector<std::string>& MoodNames() {
    static const std::vector<std::string> names = {"danger", "discover", "escape"};
    return names;
}

// "danger" gives "AudioMoodZone_Danger". An empty mood gives the bare prefix.
std::string MoodTemplate(const std::string& mood) {
    std::string name = mood;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "AudioMoodZone_" + name;
}

// "rock" gives Boulder_00 to Boulder_09, "crystal" gives CrystalBoulder_0 to CrystalBoulder_8, and
// "mixed" gives both, rock first, 19 names in all. Any other word gives an empty list, which
// ReadLayout takes as the sign of a wrong value.
std::vector<std::string> BoulderSet(const std::string& word) {
    std::vector<std::string> names;
    char buf[32];
    if (word == "rock" || word == "mixed")
        for (int i = 0; i < 10; ++i) {
            // The rock names have two digits, so 7 becomes Boulder_07; the crystal names below are
            // not padded.
            std::snprintf(buf, sizeof buf, "Boulder_%02d", i);
            names.push_back(buf);
        }
    if (word == "crystal" || word == "mixed")
        for (int i = 0; i < 9; ++i) names.push_back("CrystalBoulder_" + std::to_string(i));
    return names;
}

// The kind is the first letter when it is one of the seven listed, otherwise 0. What follows the
// letter is not looked at: "Sx" still gives 'S', and SceneNumber is what refuses it.
char SceneKind(const std::string& scene) {
    if (scene.size() < 2) return 0;
    char k = scene[0];
    return std::string("SURDLTP").find(k) == std::string::npos ? 0 : k;
}

// Takes one to three digits after the first character and gives -1 for anything else. A leading
// zero is refused unless it is the only digit, so that a number has one spelling: "S0" gives 0,
// "S120" gives 120, "S07" gives -1. The first character is left to SceneKind.
int SceneNumber(const std::string& scene) {
    if (scene.size() < 2 || scene.size() > 4 || (scene[1] == '0' && scene.size() > 2)) return -1;
    int n = 0;
    for (size_t i = 1; i < scene.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return -1;
        // Three digits at most get here, so n stays below 1000 and cannot overflow.
        n = n * 10 + (scene[i] - '0');
    }
    return n;
}

namespace {

// The '\r' is stripped too, since it stays at the end of a line with Windows line endings where
// getline splits at '\n' only. Text of nothing but blanks gives an empty string.
std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The text before a '#' comment; grid rows are read separately since '#' is rock there.
std::string StripComment(const std::string& s) {
    // Without a '#', find returns npos and substr keeps the whole line.
    return Trim(s.substr(0, s.find('#')));
}

// Empty text gives no parts at all, and a separator at the very end adds no empty part: "a,b,"
// gives two. An empty part in the middle is kept, so "a,,b" gives three and callers must deal with
// the blank one.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(Trim(part));
    return parts;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::stringstream in(s);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole text has to be a number. stof stops at the first character it can't use, so "0.5x" is
// caught by comparing `used` with the length; v has then already been set to 0.5, so its value
// means nothing when false is returned. Text that is no number, or one out of range, makes stof
// throw.
bool ReadFloat(const std::string& s, float& v) {
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// The symbols with a built-in meaning. None of them appears in kPlacementLetters, so a cell can be
// read without knowing the rest of the file; keep the two sets apart when adding a symbol. ';' is
// in neither, which lets it start a comment line inside the grid.
const char* kGridSymbols = "#.L*pbmstfX+123456789ABCDEFGH";

}  // namespace

// The characters a layout may give a meaning of its own through 'place' and 'teleport' lines.
const char* const kPlacementLetters = "acdeghijklnoqruvwxyzIJKMNOPQRSTUVWYZ~^<>=%&@$?!";

namespace {

// "teleport T: to d": the T cells are swirls that drop the player on one of the d cells.
bool ParseTeleport(const std::string& key, const std::string& text, const Place& place, Layout& l,
                   std::vector<Problem>& problems) {
    std::vector<std::string> k = Words(key), w = Words(text);
    auto free = [](const std::string& s) { return s.size() == 1 && std::strchr(kPlacementLetters, s[0]); };
    // For "teleport T: to d" the key splits into "teleport" and "T", the text into "to" and "d".
    // The sizes are tested before the words are indexed, and the two ends must differ.
    if (k.size() != 2 || !free(k[1]) || w.size() != 2 || w[0] != "to" || !free(w[1]) || k[1] == w[1]) {
        problems.push_back({place, std::string("a teleport joins two free characters of the grid (") +
                                       kPlacementLetters + "): 'teleport T: to d'"});
        return false;
    }
    // Both ends are checked before the link is added, so a refused line leaves the layout
    // unchanged.
    for (char c : {k[1][0], w[1][0]})
        if (l.Declares(c)) {
            problems.push_back({place, std::string("'") + c + "' is already said to hold something else"});
            return false;
        }
    l.teleports.push_back({k[1][0], w[1][0], place});
    return true;
}

// "place c: Chest", "place k: Tiki, TikiTall wall", "place ~: WaterCurrent area facing left".
bool ParsePlacement(const std::string& key, const std::string& text, const Place& place, Layout& l,
                    std::vector<Problem>& problems) {
    // Works on a local Placement that is added only at the end, so a line refused halfway leaves
    // nothing in the layout.
    std::vector<std::string> k = Words(key);
    if (k.size() != 2 || k[1].size() != 1 || !std::strchr(kPlacementLetters, k[1][0])) {
        problems.push_back({place, std::string("a placement is named by one free character of the grid (") +
                                       kPlacementLetters + "): 'place c: Chest'"});
        return false;
    }
    Placement p;
    p.letter = k[1][0];
    p.place = place;
    if (l.Declares(p.letter)) {
        problems.push_back({place, std::string("'") + p.letter + "' is already said to hold something else"});
        return false;
    }
    // The templates are a list separated by commas; the words after the last name say how they stand.
    std::vector<std::string> items = Split(text, ',');
    // The last item carries the options. "Tiki, TikiTall wall" splits into "Tiki" and "TikiTall
    // wall"; the second becomes the words "TikiTall" and "wall", giving two templates and onWall.
    // Empty text gives no items, and back() must not be called then.
    std::vector<std::string> last = items.empty() ? std::vector<std::string>{} : Words(items.back());
    if (!items.empty()) items.pop_back();
    for (const std::string& name : items) {
        // Refuses a blank between two commas as well as options put before the last name, as in
        // "Tiki wall, TikiTall".
        if (Words(name).size() != 1) {
            problems.push_back({place, "a template name is one word, not '" + name + "'"});
            return false;
        }
        p.templates.push_back(name);
    }
    if (last.empty()) {
        problems.push_back({place, "placement " + std::string(1, p.letter) + " names no template"});
        return false;
    }
    p.templates.push_back(last[0]);
    for (size_t i = 1; i < last.size(); ++i) {
        const std::string& w = last[i];
        if (w == "wall")
            p.onWall = true;
        else if (w == "area")
            p.area = true;
        else if (w == "box")
            p.area = p.box = true;
        else if (w == "facing" && i + 1 < last.size()) {
            // Takes the side along with 'facing', so the loop doesn't see it as an option of its
            // own. A 'facing' with nothing after it fails the condition above and is reported like
            // an unknown word.
            const std::string& side = last[++i];
            if (side == "forward")
                p.facing = Side::Forward;
            else if (side == "left")
                p.facing = Side::Left;
            else if (side == "right")
                p.facing = Side::Right;
            else if (side == "back")
                p.facing = Side::Back;
            else {
                problems.push_back({place, "facing is forward, left, right or back, not '" + side + "'"});
                return false;
            }
        } else {
            problems.push_back(
                {place,
                 "after the templates come only 'wall', 'area', 'box' and 'facing SIDE', not '" + w + "'"});
            return false;
        }
    }
    // Tested after the loop so that the order of the options doesn't matter. 'box' is caught
    // through `area`, which it sets as well. 'facing forward' passes, as only the resulting side
    // is compared.
    if (p.onWall && (p.area || p.facing != Side::Forward)) {
        problems.push_back(
            {place, "a placement on the wall faces away from it: no 'area', 'box' or 'facing'"});
        return false;
    }
    l.placements.push_back(p);
    return true;
}

// Reads items such as "forward, left guided, right guided 0.4". Exits are added one by one, so
// those before a faulty item stay in the layout although the result is false. A second 'exits'
// line adds to the first.
bool ParseExits(const std::string& text, const Place& place, Layout& l, std::vector<Problem>& problems) {
    for (const std::string& item : Split(text, ',')) {
        std::vector<std::string> w = Words(item);
        if (w.empty()) continue;
        Exit e;
        e.place = place;
        if (w[0] == "forward")
            e.side = Side::Forward;
        else if (w[0] == "left")
            e.side = Side::Left;
        else if (w[0] == "right")
            e.side = Side::Right;
        else if (w[0] == "back")
            e.side = Side::Back;
        else {
            problems.push_back({place, "unknown exit '" + w[0] + "' (forward, left, right or back)"});
            return false;
        }
        if (w.size() >= 2) {
            if (w[1] != "guided") {
                problems.push_back(
                    {place, "after the exit's side, only 'guided' may follow, not '" + w[1] + "'"});
                return false;
            }
            // 'guided' alone leaves `randomize` and the chance as they are by default; "guided
            // 0.4" sets the chance to 0.4 and turns `randomize` on.
            e.guided = true;
            if (w.size() == 3) {
                if (!ReadFloat(w[2], e.probability) || e.probability < 0 || e.probability > 1) {
                    problems.push_back(
                        {place, "the chance of exit '" + w[0] + "' must be a number from 0 to 1"});
                    return false;
                }
                e.randomize = true;
            } else if (w.size() > 3) {
                problems.push_back({place, "too many words in exit '" + item + "'"});
                return false;
            }
        }
        // Keeps at most one exit per side, across all 'exits' lines, so FindExit has a single
        // answer.
        if (l.FindExit(e.side)) {
            problems.push_back({place, std::string("exit '") + SideName(e.side) + "' is listed twice"});
            return false;
        }
        l.exits.push_back(e);
    }
    return true;
}

bool ParseArea(const std::string& key, const std::string& text, const Place& place, Layout& l,
               std::vector<Problem>& problems) {
    // "area A: 0/3 star; 3/0 prey"
    std::vector<std::string> k = Words(key);
    if (k.size() != 2 || k[1].size() != 1 || k[1][0] < 'A' || k[1][0] > 'H') {
        problems.push_back({place, "an area is named by one letter from A to H: 'area A: ...'"});
        return false;
    }
    Area a;
    a.letter = k[1][0];
    for (const Area& other : l.areas)
        if (other.letter == a.letter) {
            problems.push_back({place, std::string("area ") + a.letter + " is listed twice (also at " +
                                           other.place.Text() + ")"});
            return false;
        }
    a.place = place;
    static const std::vector<std::string> kinds = {"star",   "prey",    "boulder",      "fixed",
                                                   "motile", "sessile", "smallsessile", "nothing"};
    // "0/3 star; 3/0 prey" gives the variants {"0/3", "star"} and {"3/0", "prey"}. The range is
    // kept as text and not examined here; only the content word is checked against the list. Blank
    // alternatives are skipped.
    for (const std::string& v : Split(text, ';')) {
        std::vector<std::string> w = Words(v);
        if (w.empty()) continue;
        if (w.size() != 2 || std::find(kinds.begin(), kinds.end(), w[1]) == kinds.end()) {
            problems.push_back(
                {place,
                 "an alternative is a difficulty range and a content word, as '3/8 prey', not '" + v + "'"});
            return false;
        }
        a.variants.push_back({w[0], w[1]});
    }
    if (a.variants.empty()) {
        problems.push_back({place, std::string("area ") + a.letter + " has no alternative"});
        return false;
    }
    l.areas.push_back(a);
    return true;
}

// "mood: danger" covers the whole grid; "mood: escape rows 3-12" only those rows (1 at the top).
bool ParseMood(const std::string& text, const Place& place, Layout& l, std::vector<Problem>& problems) {
    std::vector<std::string> w = Words(text);
    MoodZone z;
    z.place = place;
    if (w.empty() || std::find(MoodNames().begin(), MoodNames().end(), w[0]) == MoodNames().end()) {
        problems.push_back({place, "unknown mood '" + (w.empty() ? std::string() : w[0]) +
                                       "' (danger, discover or escape)"});
        return false;
    }
    z.mood = w[0];
    // Without a band the zone keeps its default rows.
    if (w.size() == 1) {
        l.moods.push_back(z);
        return true;
    }
    int first = 0, last = 0;
    char dash = 0, extra = 0;
    // Exactly three conversions must succeed: "3-12" gives 3, while "3-" gives 2 and "3-12x" gives
    // 4, because the last %c picks up what follows the number.
    if (w.size() != 3 || w[1] != "rows" ||
        std::sscanf(w[2].c_str(), "%d%c%d%c", &first, &dash, &last, &extra) != 3 || dash != '-' ||
        first < 1 || last > kCells || first > last) {
        problems.push_back({place, "a mood covers the grid or a band of it, as 'mood: " + z.mood +
                                       " rows 3-12' (rows 1 to " + std::to_string(kCells) + ")"});
        return false;
    }
    // The file counts rows from 1, the zone from 0 with both ends included: "3-12" becomes 2 to
    // 11.
    z.firstRow = first - 1;
    z.lastRow = last - 1;
    l.moods.push_back(z);
    return true;
}

// Returns false if this file added a problem, but leaves in `l` whatever could be read. Each line
// is either a row of the grid or a 'key: value', depending on `inGrid`. The checks after the loop
// compare the grid with the declarations, which may stand before or after it.
bool ReadLayout(const fs::path& path, const std::string& displayName, Layout& l,
                std::vector<Problem>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back({{displayName, 0}, "cannot be read"});
        return false;
    }
    l.file = displayName;
    std::string line;
    int n = 0;
    bool inGrid = false, ok = true, sawFrame = false;
    while (std::getline(in, line)) {
        ++n;
        Place place{displayName, n};
        if (inGrid) {
            std::string row = Trim(line);
            if (row.empty() || row[0] == ';') continue;  // blank lines may separate nothing; rows follow
            // A grid row is exactly kCells symbols; a comment may follow after spaces.
            std::string cells = row.substr(0, row.find(' '));
            // Set by the first real row, since blank and ';' lines may come between 'grid:' and
            // it. CellPlace counts from here.
            if (l.grid.empty()) l.gridLine = n;
            if (static_cast<int>(cells.size()) != kCells) {
                problems.push_back({place, "a grid row must have " + std::to_string(kCells) +
                                               " cells, this one has " + std::to_string(cells.size())});
                ok = false;
            } else {
                // Placement letters are checked once the whole file is read: their lines may follow.
                for (size_t c = 0; c < cells.size(); ++c)
                    if (!std::strchr(kGridSymbols, cells[c]) && !std::strchr(kPlacementLetters, cells[c])) {
                        problems.push_back({place, std::string("unknown symbol '") + cells[c] +
                                                       "' in column " + std::to_string(c + 1)});
                        ok = false;
                    }
            }
            // A faulty row is stored too. Leaving it out would make the grid a row short, so a
            // later line would be taken for a row and the problems would multiply.
            l.grid.push_back(cells);
            // Once the grid is full, lines are read as keys again, so declarations may follow it.
            if (static_cast<int>(l.grid.size()) == kCells) inGrid = false;
            continue;
        }
        std::string text = StripComment(line);
        if (text.empty()) continue;
        size_t colon = text.find(':');
        if (colon == std::string::npos) {
            problems.push_back({place, "expected 'key: value', found '" + text + "'"});
            ok = false;
            continue;
        }
        std::string key = Trim(text.substr(0, colon)), value = Trim(text.substr(colon + 1));
        if (key == "frame") {
            sawFrame = true;
            l.framePlace = place;
            if (value == "entrance")
                l.frame = Frame::Entrance;
            else if (value == "centre")
                l.frame = Frame::Centre;
            else {
                problems.push_back({place, "frame is 'entrance' or 'centre', not '" + value + "'"});
                ok = false;
            }
        } else if (key == "exits") {
            // `&=` calls the parser even when `ok` is already false; with `ok && ...` the lines
            // after the first error would go unread.
            ok &= ParseExits(value, place, l, problems);
        } else if (key.rfind("area", 0) == 0) {
            // These keys include a letter, as "area A", so they are recognised by how they start,
            // and the parser gets the whole key to split.
            ok &= ParseArea(key, value, place, l, problems);
        } else if (key.rfind("teleport", 0) == 0) {
            ok &= ParseTeleport(key, value, place, l, problems);
        } else if (key.rfind("place", 0) == 0) {
            ok &= ParsePlacement(key, value, place, l, problems);
        } else if (key == "mood") {
            ok &= ParseMood(value, place, l, problems);
        } else if (key == "fixed") {
            // The line replaces the list instead of adding to it, so with two 'fixed' lines the
            // last one counts.
            l.fixedElements.clear();
            for (const std::string& name : Split(value, ','))
                if (!name.empty()) l.fixedElements.push_back(name);
            if (l.fixedElements.empty()) {
                problems.push_back(
                    {place, "fixed names the templates of the 'f' cells, as 'fixed: Coral, Stalagmite'"});
                ok = false;
            }
        } else if (key == "boulders") {
            l.boulders = BoulderSet(value);
            if (l.boulders.empty()) {
                problems.push_back({place, "boulders is 'rock', 'crystal' or 'mixed', not '" + value + "'"});
                ok = false;
            }
        } else if (key == "grid") {
            inGrid = true;
            l.gridLine = n + 1;
            // Rows may start after comment lines; gridLine is fixed up by the first row read.
            l.grid.clear();
        } else {
            problems.push_back({place, "unknown key '" + key + "'"});
            ok = false;
        }
    }
    // A 'frame' line with a wrong value also counts as seen, so it is reported once and not as
    // missing too.
    if (!sawFrame) {
        problems.push_back({{displayName, 1}, "the layout has no 'frame:' line"});
        ok = false;
    }
    if (static_cast<int>(l.grid.size()) != kCells) {
        problems.push_back({{displayName, n},
                            "the grid must have " + std::to_string(kCells) + " rows, it has " +
                                std::to_string(l.grid.size())});
        ok = false;
    }
    if (l.exits.empty()) {
        problems.push_back({{displayName, 1}, "the layout has no exits"});
        ok = false;
    }
    std::string used;  // each placement letter of the grid, once
    for (int r = 0; r < static_cast<int>(l.grid.size()); ++r)
        for (char c : l.grid[static_cast<size_t>(r)]) {
            // A letter is looked up at its first cell, from the top row down, so an undeclared one
            // gives a single problem however many cells use it.
            if (!std::strchr(kPlacementLetters, c) || used.find(c) != std::string::npos) continue;
            used += c;
            if (!l.Declares(c)) {
                problems.push_back({l.CellPlace(r, 0), std::string("the grid uses '") + c +
                                                           "', but no 'place " + c +
                                                           ":' line says what it holds"});
                ok = false;
            }
        }
    // The opposite check: `used` now holds the placement letters found in the grid, so a
    // declaration whose letter isn't in it would place nothing.
    for (const Placement& p : l.placements)
        if (used.find(p.letter) == std::string::npos) {
            problems.push_back({p.place, std::string("placement ") + p.letter + " has no cell in the grid"});
            ok = false;
        }
    for (const TeleportLink& t : l.teleports)
        for (char c : {t.from, t.to})
            if (used.find(c) == std::string::npos) {
                problems.push_back({t.place, std::string("teleport ") + t.from + " to " + t.to + ": '" + c +
                                                 "' has no cell in the grid"});
                ok = false;
            }
    return ok;
}

}  // namespace

// Fills `out` from the list and the layouts below the same folder. `out` can hold scenes and
// layouts with errors in them when this returns false.
bool ReadChunkContent(const std::string& chunksFolder, ChunkContent& out, std::vector<Problem>& problems) {
    // The caller's list may already hold problems from elsewhere; only growth from here on counts
    // as failure.
    size_t before = problems.size();
    fs::path root(chunksFolder);
    std::string listName = (root / "chunks.txt").string();
    std::ifstream in(root / "chunks.txt");
    if (!in) {
        problems.push_back({{listName, 0}, "cannot be read"});
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string text = StripComment(line);
        if (text.empty()) continue;
        Place place{listName, n};
        std::vector<std::string> w = Words(text);
        if (w.size() != 5) {
            // Without its five columns a line can't be assigned, so it is dropped. Errors in the
            // flip or return column are reported too, but the scene is kept and its layout still
            // read.
            problems.push_back({place, "expected: scene layout biome flip return"});
            continue;
        }
        SceneEntry e;
        e.scene = w[0];
        e.layout = w[1];
        e.biome = w[2];
        e.place = place;
        if (w[3] == "flip")
            e.flip = true;
        else if (w[3] != "-")
            problems.push_back({place, "the flip column is 'flip' or '-', not '" + w[3] + "'"});
        if (w[4] != "-") {
            float p;
            if (!ReadFloat(w[4], p) || p < 0 || p > 1)
                problems.push_back(
                    {place, "the return column is '-' or a chance from 0 to 1, not '" + w[4] + "'"});
            else
                e.returnProbability = p;
        }
        // Runs before the entry is added, or it would find itself. A repeated scene is reported
        // and still stored.
        for (const SceneEntry& other : out.scenes)
            if (other.scene == e.scene)
                problems.push_back(
                    {place, "scene " + e.scene + " is listed twice (also at " + other.place.Text() + ")"});
        out.scenes.push_back(e);
        // Scenes can share a layout, which is then read once. A file that doesn't exist is not
        // stored, so each scene naming it reports it at its own line.
        if (!out.layouts.count(e.layout)) {
            fs::path file = root / "layouts" / (e.layout + ".txt");
            Layout l;
            l.name = e.layout;
            if (!fs::exists(file)) {
                problems.push_back({place, "no layout '" + e.layout + "' (" + file.string() + ")"});
                continue;
            }
            // The result can be ignored because a failure has added to `problems`, which decides
            // the return value below. The layout is stored even then, so the next scene using it
            // doesn't report the same errors again.
            ReadLayout(file, file.string(), l, problems);
            out.layouts.emplace(e.layout, std::move(l));
        }
    }
    return problems.size() == before;
}

}  // namespace chunkgen
