/*
 * Checks the chunk content at each stage and collects Problems instead of stopping at the first.
 * CheckSceneList compares the scene list with the names the loader draws, CheckLayout tests a
 * layout's grid, and CheckScene tests the JSON built from it. The remaining checks cover what
 * chunks share: the return connector, the collision layers and the templates. Flood is the base of
 * the reachability rules, and WalkObjects with Orientation is the base of the geometric ones. The
 * checks keep no state between calls; they share only the problem list they are given.
 */
#include "Validator.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "SceneWriter.h"
#include "Style.h"
#include "game/Constants/SaveKey.h"

namespace chunkgen {

namespace {

// Grid indices start at 0 but messages count from 1, so (0, 4) reads "row 1 column 5".
std::string Cell(int r, int c) {
    return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1);
}

// Whether index i along an edge falls in the stretch where an exit opens; the same range serves
// all four sides.
bool Portal(int i) {
    return i >= kPortalFirst && i < kPortalFirst + kPortalCells;
}

// The sides that are open: the exits, and for an entered chunk its entrance at the back.
bool SideOpen(const Layout& l, Side s) {
    return l.FindExit(s) || (l.frame == Frame::Entrance && s == Side::Back);
}

// Only '#' is rock. Maze doors, triggers, area letters and light pools all count as open water, so
// a door blocks a search only when its cells are passed to Flood as closed.
bool Water(char s) {
    return s != '#';
}

using Cells = std::set<std::pair<int, int>>;

// Open cells reachable from `from`, with the cells of `closed` counted as rock.
Cells Flood(const Layout& l, const std::vector<std::pair<int, int>>& from, const Cells& closed) {
    // A cell enters `seen` when it is queued, not when it is taken out, so none is queued twice.
    // Start cells that are rock or closed are dropped, and if all of them are, the result is
    // empty; callers rely on that.
    Cells seen;
    std::vector<std::pair<int, int>> todo;
    for (auto p : from)
        if (Water(l.At(p.first, p.second)) && !closed.count(p) && seen.insert(p).second) todo.push_back(p);
    while (!todo.empty()) {
        auto [r, c] = todo.back();
        todo.pop_back();
        static const int dr[] = {1, -1, 0, 0}, dc[] = {0, 0, 1, -1};
        // Steps go up, down, left and right only; water touching at a corner is not connected.
        for (int k = 0; k < 4; ++k) {
            int nr = r + dr[k], nc = c + dc[k];
            if (nr < 0 || nc < 0 || nr >= kCells || nc >= kCells) continue;
            std::pair<int, int> n{nr, nc};
            // The insert comes last in the condition, so rock and closed cells never get into the
            // result.
            if (!Water(l.At(nr, nc)) || closed.count(n) || !seen.insert(n).second) continue;
            todo.push_back(n);
        }
    }
    return seen;
}

// Row 0 is the forward edge and the last row the back edge; left and right are the first and last
// columns.
std::vector<std::pair<int, int>> PortalCells(Side s) {
    std::vector<std::pair<int, int>> cells;
    for (int i = kPortalFirst; i < kPortalFirst + kPortalCells; ++i) {
        switch (s) {
            case Side::Forward:
                cells.push_back({0, i});
                break;
            case Side::Back:
                cells.push_back({kCells - 1, i});
                break;
            case Side::Left:
                cells.push_back({i, 0});
                break;
            case Side::Right:
                cells.push_back({i, kCells - 1});
                break;
        }
    }
    return cells;
}

// Where the player starts in a chunk: its entrance, or the cells around the origin.
std::vector<std::pair<int, int>> StartCells(const Layout& l) {
    if (l.frame == Frame::Entrance) return PortalCells(Side::Back);
    // The origin lies at the corner where these four cells meet, so none of them alone is the
    // middle.
    int m = kCells / 2;
    return {{m - 1, m - 1}, {m - 1, m}, {m, m - 1}, {m, m}};
}

// Tests the form only: "any", or digits on both sides of one slash. "3/8" passes; "/8", "3/" and
// "3/8/9" fail, the last because its second slash is not a digit. The order of the two numbers is
// compared in CheckSpawnData, on the built scene.
bool ValidVariantName(const std::string& name) {
    if (name == "any") return true;
    size_t slash = name.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= name.size()) return false;
    // The cast is needed because isdigit is undefined for negative char values, which non-ASCII
    // letters can give.
    for (size_t i = 0; i < name.size(); ++i)
        if (i != slash && !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

// Works in both directions: each of the 146 expected names (7 S, 27 for each of U, R, D, L and T,
// 4 P) must be listed, and each listed name must be expected. A scene added to or taken from the
// loader's range has to be changed in these loops too.
void CheckSceneList(const ChunkContent& content, std::vector<Problem>& problems) {
    std::vector<std::string> expected;
    for (int i = 0; i <= 6; ++i) expected.push_back("S" + std::to_string(i));
    for (char k : std::string("URDLT"))
        for (int i = 1; i <= 27; ++i) expected.push_back(std::string(1, k) + std::to_string(i));
    for (int i = 1; i <= 4; ++i) expected.push_back("P" + std::to_string(i));
    Place listPlace =
        content.scenes.empty() ? Place{"chunks.txt", 0} : Place{content.scenes[0].place.file, 0};
    for (const std::string& name : expected) {
        bool found = false;
        for (const SceneEntry& e : content.scenes) found |= e.scene == name;
        if (!found) problems.push_back({listPlace, "scene " + name + " is missing: the loader may draw it"});
    }
    for (const SceneEntry& e : content.scenes) {
        if (std::find(expected.begin(), expected.end(), e.scene) == expected.end())
            problems.push_back(
                {e.place,
                 "'" + e.scene + "' is not a chunk scene the loader draws (S0-S6, U/R/D/L/T1-27, P1-P4)"});
        if (!FindBiomeStyle(e.biome)) problems.push_back({e.place, "unknown biome '" + e.biome + "'"});
        char kind = SceneKind(e.scene);
        bool directional = std::string("URDL").find(kind) != std::string::npos && kind;
        if (e.returnProbability && !directional)
            problems.push_back({e.place, "only directional chunks have a way back; use '-'"});
        auto it = content.layouts.find(e.layout);
        if (it == content.layouts.end()) continue;
        // U, R, D and L chunks are entered from the back and need the entrance frame; S, T and P
        // chunks are laid out around their centre.
        Frame want = directional ? Frame::Entrance : Frame::Centre;
        if (it->second.frame != want)
            problems.push_back({e.place, "scene " + e.scene + " needs a layout of frame '" +
                                             (want == Frame::Entrance ? "entrance" : "centre") + "', and " +
                                             e.layout + " is not one (" + it->second.framePlace.Text() +
                                             ")"});
    }
}

// The tests run from the edge inwards, and some end the check early because later ones would only
// repeat the same trouble. Each message names the scene as well, since several scenes may use one
// layout, mirrored or not.
void CheckLayout(const SceneEntry& entry, const Layout& l, std::vector<Problem>& problems) {
    const std::string via = " (as used by " + entry.scene + (entry.flip ? ", mirrored" : "") + ")";
    auto report = [&](Place p, const std::string& m) { problems.push_back({p, m + via}); };
    // Everything below reads cells by row and column up to kCells, so a grid with another number
    // of rows goes no further.
    if (static_cast<int>(l.grid.size()) != kCells) return;
    if (l.frame == Frame::Entrance && l.FindExit(Side::Back))
        report(l.FindExit(Side::Back)->place, "an entered chunk comes in at the back; it has no back exit");

    // The edge: rock, but for the open sides' portals, which must be open water all across.
    for (Side s : {Side::Forward, Side::Right, Side::Back, Side::Left}) {
        // i runs along the side while the other coordinate is pinned to the edge. Corner cells
        // belong to two sides and are visited for both.
        bool open = SideOpen(l, s);
        for (int i = 0; i < kCells; ++i) {
            int r = s == Side::Forward ? 0 : s == Side::Back ? kCells - 1 : i;
            int c = s == Side::Left ? 0 : s == Side::Right ? kCells - 1 : i;
            bool water = Water(l.At(r, c));
            // The portal cells of an open side must be water, and every other edge cell must be
            // rock. That includes the portal cells of a side without an exit.
            if (Portal(i) && open && !water)
                report(l.CellPlace(r, c),
                       std::string("the ") + SideName(s) + " exit must be " + std::to_string(kPortalCells) +
                           " open cells in the middle of its edge; " + Cell(r, c) + " is rock");
            else if ((!Portal(i) || !open) && water)
                report(l.CellPlace(r, c),
                       "the chunk's edge is rock but at its exits, so nothing of it reaches the "
                       "next chunk; " +
                           Cell(r, c) + " is open");
        }
    }

    // Mazes: each trigger touches one door, each door has a trigger.
    std::map<char, Cells> doors;
    Cells triggers;
    std::set<char> areaLetters;
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            char s = l.At(r, c);
            // A door is all the cells bearing its digit, wherever they lie in the grid.
            if (s >= '1' && s <= '9') doors[s].insert({r, c});
            if (s == '+') triggers.insert({r, c});
            if (s >= 'A' && s <= 'H') areaLetters.insert(s);
        }
    std::map<char, Cells> doorTriggers;
    for (auto t : triggers) {
        // A set of doors, not of cells, so a trigger between two cells of door 1 still touches one
        // door. The row and column distances must add up to 1: from (5, 5), a door cell at (5, 6)
        // counts and one at (6, 6) does not.
        std::set<char> touched;
        for (auto& [d, cells] : doors)
            for (auto cell : cells)
                if (std::abs(cell.first - t.first) + std::abs(cell.second - t.second) == 1) touched.insert(d);
        // A trigger touching no door or several is reported and assigned to none, so a door whose
        // triggers are all of that sort is also reported below as having no trigger.
        if (touched.size() != 1)
            report(l.CellPlace(t.first, t.second), "the maze trigger at " + Cell(t.first, t.second) +
                                                       " must touch exactly one door (a digit), it touches " +
                                                       std::to_string(touched.size()));
        else
            doorTriggers[*touched.begin()].insert(t);
    }
    for (auto& [d, cells] : doors)
        if (!doorTriggers.count(d))
            report(l.CellPlace(cells.begin()->first, cells.begin()->second),
                   std::string("maze door ") + d + " has no trigger ('+' cells next to it)");

    // Areas: declared and drawn alike.
    for (char a : areaLetters) {
        // Letters are compared both ways: a drawn area needs its declaration here, and a declared
        // area must be drawn, which the next loop tests.
        bool declared = false;
        for (const Area& area : l.areas) declared |= area.letter == a;
        if (!declared)
            report({l.file, l.gridLine},
                   std::string("area ") + a + " is drawn but has no 'area " + a + ":' line");
    }
    for (const Area& area : l.areas) {
        if (!areaLetters.count(area.letter))
            report(area.place, std::string("area ") + area.letter + " is not drawn in the grid");
        for (const AreaVariant& v : area.variants)
            if (!ValidVariantName(v.name))
                report(area.place,
                       "'" + v.name + "' is not a difficulty range: use 'any' or two numbers as '3/8'");
    }

    // Moods: one place has one mood, or the music would follow whichever zone the player touched last.
    for (size_t i = 0; i < l.moods.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (l.moods[i].firstRow <= l.moods[j].lastRow && l.moods[j].firstRow <= l.moods[i].lastRow)
                report(l.moods[i].place, "the " + l.moods[i].mood + " zone overlaps the " + l.moods[j].mood +
                                             " zone of " + l.moods[j].place.Text());

    // Every open cell can be reached, with every maze door open.
    Cells reach = Flood(l, StartCells(l), {});
    // Nothing was passed as closed, so doors and guided exits count as open here. Water cut off
    // even now could never be reached.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            if (Water(l.At(r, c)) && !reach.count({r, c})) {
                report(l.CellPlace(r, c),
                       "the open water at " + Cell(r, c) + " cannot be reached; make it rock");
                // This leaves the whole function, so the way-on and start chunk rules are tested
                // only on a grid without pockets.
                return;  // one pocket is enough to fix first
            }

    // A way on in every outcome: guided exits may all be dead ends, and any maze door may have closed
    // behind the player wherever they stand.
    Cells guidedPortals;
    // Portal cells of the unguided exits. Reaching any one of them counts as a way on, while the
    // guided portals are treated as rock from here on.
    std::vector<std::pair<int, int>> ways;
    for (const Exit& e : l.exits)
        for (auto cell : PortalCells(e.side)) {
            if (e.guided)
                guidedPortals.insert(cell);
            else
                ways.push_back(cell);
        }
    if (ways.empty()) {
        report(l.exits.empty() ? Place{l.file, 1} : l.exits[0].place,
               "every exit is guided: when all of them show their dead ends there is no way on");
        return;
    }
    // A door's place in this list is its bit in the mask below.
    std::vector<char> doorNames;
    for (auto& [d, cells] : doors) doorNames.push_back(d);
    // Goes through every combination of closed doors. With doors 1 and 2, mask 0 closes none, 1
    // closes door 1, 2 closes door 2 and 3 closes both. Doors are single digits from 1 to 9, so
    // there are at most 512 combinations.
    for (unsigned mask = 0; mask < (1u << doorNames.size()); ++mask) {
        Cells closed = guidedPortals;
        // The places the player may be when these doors are shut: the start, and the triggers of
        // each closed door. Each place is flooded separately, because a closed door can split the
        // water and leave one part without an exit.
        std::vector<std::vector<std::pair<int, int>>> standings = {StartCells(l)};
        std::string which;
        for (size_t i = 0; i < doorNames.size(); ++i) {
            if (!(mask >> i & 1)) continue;
            for (auto cell : doors[doorNames[i]]) closed.insert(cell);
            // Indexing the map gives an empty set for a door without triggers, hence an empty
            // standing place, which the loop below passes over.
            standings.push_back({doorTriggers[doorNames[i]].begin(), doorTriggers[doorNames[i]].end()});
            which += std::string(which.empty() ? "" : ", ") + doorNames[i];
        }
        for (const auto& from : standings) {
            Cells region = Flood(l, from, closed);
            // Empty when the place has no cells or all of them are closed: nobody can stand there.
            // This also keeps from.front() below from being read on an empty list.
            if (region.empty()) continue;
            bool wayOn = false;
            for (auto w : ways) wayOn |= region.count(w) > 0;
            if (!wayOn) {
                auto at = from.front();
                report(l.CellPlace(at.first, at.second),
                       "no way on from " + Cell(at.first, at.second) +
                           " when the guided exits are dead ends" +
                           (which.empty() ? std::string() : " and maze door(s) " + which + " have closed"));
                // The first failing combination ends the check. Masks rise from 0, so a layout
                // that fails with all doors open is reported without naming a door.
                return;
            }
        }
    }

    // Start chunks: the egg at the origin lies in a light pool with a clear way up to an open exit.
    if (SceneKind(entry.scene) == 'S') {
        const Exit* forward = l.FindExit(Side::Forward);
        if (!forward || forward->guided)
            report(l.exits.empty() ? Place{l.file, 1} : l.exits[0].place,
                   "a start chunk leads on straight up: its forward exit must be there and not guided");
        // The egg sits between columns m - 1 and m, so the way up is two cells wide and runs from
        // row m to row 0. A maze door in it counts as blocked, since it may close.
        int m = kCells / 2;
        // The tutorial's own chunk winds through its steps; the others lead straight up.
        for (int r = 0; r < (entry.scene == kTutorialChunk ? 0 : m + 1); ++r)
            for (int c = m - 1; c <= m; ++c)
                if (!Water(l.At(r, c)) || (l.At(r, c) >= '1' && l.At(r, c) <= '9'))
                    report(l.CellPlace(r, c),
                           "the way straight up from the egg must be open; " + Cell(r, c) + " is not");
        bool lit = false;
        // The frame turns grid cells into positions measured from the chunk's origin, where the
        // egg lies, so the length of p is the distance to the egg.
        ChunkFrame frame = ChunkFrame::For(l.frame, 'S');
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
                if (l.At(r, c) == 'L') {
                    Vec2 p = frame.CellCentre(r, c);
                    // One 'L' cell whose centre is less than 2 units from the origin is enough.
                    lit |= std::hypot(p.x, p.y) < 2.0f;
                }
        if (!lit)
            report({l.file, l.gridLine + m - 1},
                   "the egg at the middle of the grid must lie in a light pool ('L' next to it)");
    }
}

namespace {

// Looks at the object's own components, not at its children, and returns the first of that type,
// or null. The pointer leads into `o`.
const nlohmann::json* FindComponent(const nlohmann::json& o, const std::string& type) {
    if (auto it = o.find("components"); it != o.end())
        for (const auto& c : *it)
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The turn about z, in degrees, from the third entry of "rotation". A missing rotation, or one
// that is not a list of three, counts as not turned.
float Angle(const nlohmann::json& o) {
    if (auto it = o.find("rotation"); it != o.end() && it->is_array() && it->size() == 3)
        return (*it)[2].get<float>();
    return 0;
}

// The orientation rule of the game: up vector normalised, x and y rounded half to even; right wins,
// then down, then up, else left.
int Orientation(float degrees) {
    // The up vector after a turn is (-sin, cos). 0 degrees gives (0, 1) and 0; -90 gives (1, 0)
    // and 1; 180 gives (0, -1) and 2; 90 gives (-1, 0) and 3. On a diagonal the order of the tests
    // decides: 135 degrees rounds to (-1, -1) and counts as down, not left.
    float a = degrees * 3.14159265f / 180.0f;
    float x = std::nearbyint(-std::sin(a)), y = std::nearbyint(std::cos(a));
    if (x > 0) return 1;
    if (y < 0) return 2;
    if (x == 0) return 0;
    return 3;
}

// Visits an object before its children, with position and angle summed from all its parents. Scale
// plays no part. An object without a position sits at its parent's origin.
void WalkObjects(const nlohmann::json& o, float x, float y, float angle,
                 const std::function<void(const nlohmann::json&, float, float, float)>& visit) {
    float lx = 0, ly = 0;
    if (auto p = o.find("position"); p != o.end() && p->is_array() && p->size() >= 2) {
        lx = (*p)[0].get<float>();
        ly = (*p)[1].get<float>();
    }
    float a = angle * 3.14159265f / 180.0f;
    // The offset is turned by the parent's angle, not the object's own. Under a parent at (1, 0)
    // turned 90 degrees, a child at (2, 0) lands at (1, 2).
    float wx = x + lx * std::cos(a) - ly * std::sin(a), wy = y + lx * std::sin(a) + ly * std::cos(a);
    float wa = angle + Angle(o);
    visit(o, wx, wy, wa);
    if (auto kids = o.find("children"); kids != o.end())
        for (const auto& k : *kids) WalkObjects(k, wx, wy, wa, visit);
}

}  // namespace

// Goes from the root to the chunk object and then to its content. The early returns are for scenes
// where the next object to inspect does not exist; other faults are collected and the check goes
// on.
void CheckScene(const SceneEntry& e, const nlohmann::json& scene, std::vector<Problem>& problems) {
    auto report = [&](const std::string& m) { problems.push_back({e.place, "scene " + e.scene + ": " + m}); };
    const char kind = SceneKind(e.scene);
    // value() returns a copy, which this reference keeps alive to the end of the function. `root`
    // and `chunkObject` point into that copy, not into `scene`.
    const auto& objects = scene.value("objects", nlohmann::json::array());
    if (objects.size() != 1) return report("a chunk scene has exactly one root object");
    const nlohmann::json& root = objects[0];
    if (root.value("name", "") != e.scene) report("its root must be named " + e.scene);

    // In a start chunk the root is itself the chunk object; in the other kinds it is the root's
    // first child.
    const nlohmann::json* chunkObject = &root;
    if (kind == 'S') {
        // A missing chunkType reads as -1, which matches no wanted type, so it is reported like a
        // wrong one.
        const nlohmann::json* chunk = FindComponent(root, "Chunk");
        if (!chunk || chunk->value("chunkType", -1) != 20)
            report("a start chunk's root carries Chunk of type Start (20)");
        if (!root.value("active", true)) report("a start chunk is active when its scene loads");
        if (Angle(root) != 0) report("a start chunk is not turned");
    } else {
        if (!FindComponent(root, "ChunkActivator")) report("its root must carry ChunkActivator");
        auto kids = root.find("children");
        if (kids == root.end() || !kids->is_array() || kids->empty())
            return report("its root has no chunk object (its first child)");
        chunkObject = &(*kids)[0];
        std::string number = std::to_string(SceneNumber(e.scene));
        if (chunkObject->value("name", "") != number)
            report("its chunk object must be named by the chunk's number alone, '" + number + "'");
        // A missing "active" reads as true, so the scene has to state false outright.
        if (chunkObject->value("active", true))
            report("its chunk object must be inactive until the chunk is placed");
        const nlohmann::json* chunk = FindComponent(*chunkObject, "Chunk");
        int want = kind == 'T' ? 30 : kind == 'P' ? 10 : 0;
        if (!chunk || chunk->value("chunkType", -1) != want)
            report("its chunk object must carry Chunk of type " + std::to_string(want));
        // The letter's position in "URDL" is the number Orientation gives for that direction: U 0,
        // R 1, D 2, L 3. T and P chunks face 0. Reordering the string would break the match.
        int facing = std::string("URDL").find(kind) != std::string::npos
                         ? static_cast<int>(std::string("URDL").find(kind))
                         : 0;
        if (Orientation(Angle(*chunkObject)) != facing)
            report("its chunk object must face orientation " + std::to_string(facing) +
                   ", so that its number goes back to the right free list");
        if (Angle(root) != 0)
            report("its root is placed without turning; only the chunk object faces its way");
    }

    // Entered chunks reach from y = 0 at the entrance up to kChunkSize; the others reach half a
    // chunk above and below the origin.
    const float top = std::string("URDL").find(kind) != std::string::npos ? kChunkSize : kChunkSize / 2;
    const float half = kChunkSize / 2, eps = 0.05f;
    // Positions in the chunk's own frame (undo the chunk object's turn).
    const float facing = Angle(*chunkObject);
    // The small margin lets shapes lie exactly on the border despite rounding.
    auto inside = [&](float x, float y) {
        return x >= -half - eps && x <= half + eps && y >= top - kChunkSize - eps && y <= top + eps;
    };
    int connectors = 0;
    const auto& content = chunkObject->value("children", nlohmann::json::array());
    // Each child starts from 0, 0 and angle 0, leaving out the chunk object's own position and
    // turn. So the same limits hold whichever way the chunk faces.
    for (const auto& child : content)
        WalkObjects(child, 0, 0, 0, [&](const nlohmann::json& o, float x, float y, float angle) {
            std::string name = o.value("name", "?");
            if (!inside(x, y))
                report("'" + name + "' lies outside the chunk's square and could overlap the next chunk");
            for (const char* shape : {"ShapeRenderer", "ChainCollider2D", "PolygonCollider2D"})
                if (const auto* c = FindComponent(o, shape))
                    for (const auto& p : c->value("points", nlohmann::json::array())) {
                        // Outline points are local to their object, so they are turned by its
                        // summed angle and shifted by its position before the test.
                        float a = angle * 3.14159265f / 180.0f, px = p[0].get<float>(),
                              py = p[1].get<float>();
                        if (!inside(x + px * std::cos(a) - py * std::sin(a),
                                    y + px * std::sin(a) + py * std::cos(a))) {
                            report("the outline of '" + name +
                                   "' leaves the chunk's square and could overlap the next chunk");
                            // One point outside is enough for each component; the other shapes of
                            // the object are still tested.
                            break;
                        }
                    }
            // rfind with position 0 asks whether the name begins with "Exit Hole", so numbered
            // copies are included.
            if (name.rfind("Exit Hole", 0) == 0 && o.value("template", "") != "ExitHole")
                report("'" + name + "' must be an instance of the ExitHole template");
            if (FindComponent(o, "Connector")) {
                if (o.value("layer", -1) != kPlayerTriggersLayer)
                    report("the trigger of '" + name + "' must be on the layer only the player reaches (" +
                           std::to_string(kPlayerTriggersLayer) + ")");
                if (o.value("tag", "") == "LevelExit") report("'" + name + "' must not be tagged LevelExit");
                ++connectors;
                const auto* box = FindComponent(o, "BoxCollider2D");
                // Only the box's width along its own x is compared with the portal, to within a
                // centimetre; its depth is free.
                if (!box || std::fabs((*box)["size"][0].get<float>() - kPortalCells * kCellSize) > 0.01f)
                    report("the connector '" + name + "' must be one portal (" +
                           std::to_string(kPortalCells * kCellSize) + " m) wide");
                // At the middle of a side, facing out of it.
                bool placed = false;
                for (Side s : {Side::Forward, Side::Right, Side::Back, Side::Left}) {
                    // The back of an entered chunk is its entrance, so a connector there does not
                    // count as placed.
                    if (s == Side::Back && top == kChunkSize) continue;
                    ChunkFrame f = ChunkFrame::For(top == kChunkSize ? Frame::Entrance : Frame::Centre, 'U');
                    Vec2 p = f.ExitPoint(s);
                    if (std::fabs(p.x - x) < 0.01f && std::fabs(p.y - y) < 0.01f &&
                        Orientation(angle) == Orientation(ChunkFrame::ExitAngle(s)))
                        placed = true;
                }
                if (!placed)
                    report("the connector '" + name + "' must sit at the middle of a side, facing out of it");
            }
        });
    (void)facing;
    // Misplaced connectors are counted too; this is reported only when the content holds none at
    // all.
    if (connectors == 0) report("it has no exit");
}

void CheckSharedContent(const nlohmann::json& ret, const std::string& retFile, const nlohmann::json& layers,
                        const std::string& layersFile, std::vector<Problem>& problems) {
    bool found = false;
    for (const auto& root : ret.value("objects", nlohmann::json::array()))
        for (const auto& child : root.value("children", nlohmann::json::array()))
            if (FindComponent(child, "Connector")) {
                // Only direct children of a root object count, so a Connector on the root itself
                // leads to the report after the loop.
                found = true;
                // The child's own rotation is tested, not one summed with its parent's; 2 is the
                // number for facing down.
                if (Orientation(Angle(child)) != 2)
                    problems.push_back({{retFile, 0},
                                        "the return connector's Connector must be on a child turned 180 "
                                        "degrees, so that it loads back"});
                if (child.value("layer", -1) != kPlayerTriggersLayer)
                    problems.push_back(
                        {{retFile, 0}, "the return connector's trigger must be on the player-only layer"});
                const auto* c = FindComponent(child, "Connector");
                if (!c->value("returnConnector", false))
                    problems.push_back(
                        {{retFile, 0}, "the return connector's Connector must have returnConnector set"});
            }
    if (!found) problems.push_back({{retFile, 0}, "the return connector has no Connector on a child"});

    const auto& names = layers.value("layers", nlohmann::json::array());
    // The size is tested first, so the layer's entry is read only from a full list of 32. The
    // collisions are looked up by that layer's name, so a wrong name ends the check here.
    if (names.size() != 32 || names[kPlayerTriggersLayer] != "PlayerTriggers") {
        problems.push_back(
            {{layersFile, 0}, "layer " + std::to_string(kPlayerTriggersLayer) + " must be PlayerTriggers"});
        return;
    }
    const auto& row =
        layers.value("collisions", nlohmann::json::object()).value("PlayerTriggers", nlohmann::json());
    // The whole list is compared: a missing row, an empty one or a second layer beside "Player" is
    // reported.
    if (row != nlohmann::json::array({"Player"}))
        problems.push_back({{layersFile, 0}, "PlayerTriggers must collide with [\"Player\"] alone"});
}

namespace {
// The template's single object when it carries `component` and a trigger collider, else none.
const nlohmann::json* TriggerTemplateObject(const nlohmann::json& t, const char* component) {
    auto objects = t.find("objects");
    const nlohmann::json* o =
        objects != t.end() && objects->is_array() && objects->size() == 1 ? &(*objects)[0] : nullptr;
    if (o && !o->is_object()) o = nullptr;
    // The collider type and isTrigger must be found on one and the same component; a solid
    // collider beside it does no harm.
    bool collider = false;
    if (o)
        for (const auto& c : o->value("components", nlohmann::json::array()))
            collider |= IsColliderType(c.value("type", "")) && c.value("isTrigger", false);
    // `o` is tested before it is dereferenced. The component and collider must sit on the object
    // itself, as children are not searched.
    return o && FindComponent(*o, component) && collider ? o : nullptr;
}
}  // namespace

// Returns whether the template fits. Its layer is not tested, because MoodZoneObject puts the zone
// on the player-only layer.
bool CheckMoodTemplate(const nlohmann::json& t, const std::string& file, std::vector<Problem>& problems) {
    if (!TriggerTemplateObject(t, "AudioMoodZone")) {
        problems.push_back(
            {{file, 0}, "a mood zone's template is one object with AudioMoodZone and a trigger collider"});
        return false;
    }
    return true;
}

// Unlike a mood zone's, this template's own layer and tag are tested; a missing layer reads as -1
// and is reported.
void CheckExitHoleTemplate(const nlohmann::json& t, const std::string& file, std::vector<Problem>& problems) {
    const nlohmann::json* o = TriggerTemplateObject(t, "ExitHole");
    if (!o)
        problems.push_back(
            {{file, 0}, "the exit hole's template is one object with ExitHole and a trigger collider"});
    else if (o->value("layer", -1) != kPlayerTriggersLayer || o->value("tag", "") == "LevelExit")
        problems.push_back({{file, 0},
                            "the exit hole's trigger must be on the layer only the player reaches (" +
                                std::to_string(kPlayerTriggersLayer) + "), not tagged LevelExit"});
}

namespace {

// Keys the game itself writes to the preferences: a statue counting under one of them would corrupt it.
bool IsGamePreference(const std::string& key) {
    // Compared by exact text. The list is kept by hand, so a preference newly written by the game
    // must be added here, or a statue could use its key unnoticed.
    static const char* const keys[] = {
        SaveKey::SaveGameVersion, SaveKey::Autosave_V2, SaveKey::GPGSLegacyAutosave,
        SaveKey::LegacySaveDataConverted, SaveKey::Stars, SaveKey::Pearls, SaveKey::LeaderboardGuardianData,
        SaveKey::SelectedJellyfish, SaveKey::NextPuzzleCounter, SaveKey::HasClickedScreenshot,
        SaveKey::StartGiftOffered, SaveKey::MusicVolume, SaveKey::SfxVolume, SaveKey::ReplayEnabled,
        SaveKey::AchievementTutorialFinished, SaveKey::AchievementLetterCleaner, SaveKey::OutputMonitoring,
        SaveKey::ABTesterType, SaveKey::ShareScoreIncentiveCountdown, SaveKey::LastIncentiveTime,
        SaveKey::LikedGameOnFacebook, SaveKey::FollowedGameOnTwitter, SaveKey::HasRated,
        SaveKey::LastRateTime, SaveKey::TotalRatePopup, SaveKey::GooglePlaySignedUp,
        SaveKey::LegacySaveKey_GameoverAdTotal, SaveKey::LegacySaveKey_GameoverAdCountdown,
        SaveKey::LegacySaveKey_ClickedWatchAdIncentive, SaveKey::LegacySaveKey_ReviveCounter,
        // Written under names of their own: minutes played, low performance, games played, the
        // version seen at start-up and the ability slots.
        "TP", "LP", "GP", "SavedVersion", "AS1", "AS2", "AS3"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Goes through the object and all its descendants, adding one key for each object with a Tiki. A
// Tiki without a key adds an empty string, which the caller takes as a silent statue.
void CollectTikiKeys(const nlohmann::json& o, std::vector<std::string>& keys) {
    if (const nlohmann::json* tiki = FindComponent(o, "Tiki"))
        keys.push_back(tiki->value("localizationKey", std::string()));
    if (auto it = o.find("children"); it != o.end() && it->is_array())
        for (const auto& c : *it) CollectTikiKeys(c, keys);
}

}  // namespace

// Collects the keys of the English table first, then tests every statue's hint key against the
// game's preferences and that table.
void CheckTikiTemplates(const std::string& templatesDir, const std::string& englishTable,
                        std::vector<Problem>& problems) {
    std::set<std::string> texts;
    std::ifstream table(englishTable);
    for (std::string line; std::getline(table, line);) {
        // The key is what stands before the first " = ": "HINT_A = Swim up = go" gives "HINT_A".
        // Lines starting with // are skipped. If the table cannot be opened the set stays empty,
        // and hint keys are then reported as having no text.
        size_t eq = line.find(" = ");
        if (eq != std::string::npos && line.rfind("//", 0) != 0) texts.insert(line.substr(0, eq));
    }
    // With an error code a folder that cannot be opened gives an empty listing instead of an
    // exception, so no statue is tested.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(templatesDir, ec)) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        // The last argument turns exceptions off: a file that does not parse gives a discarded
        // value, which the next line passes over without a report.
        nlohmann::json t = nlohmann::json::parse(in, nullptr, false);
        if (t.is_discarded() || !t.contains("objects") || !t["objects"].is_array()) continue;
        std::vector<std::string> keys;
        for (const auto& o : t["objects"]) CollectTikiKeys(o, keys);
        for (const std::string& key : keys) {
            Place at{f.path().string(), 0};
            if (key.empty()) continue;  // a statue that talks without words
            // Tested before the text, so a key that clashes with a preference gets that one
            // problem whether or not it has a text.
            if (IsGamePreference(key))
                problems.push_back(
                    {at, "the statue's hint key '" + key +
                             "' is a preference of the game's own; its showings would overwrite it"});
            else if (!texts.count(key))
                problems.push_back(
                    {at, "the statue's hint key '" + key + "' has no text in " + englishTable});
        }
    }
}

}  // namespace chunkgen
