/*
 * Turns one entry of the chunk list and its drawn layout into the JSON of a scene. BuildScene
 * makes a rock mask from the grid, then reads the cells again and sorts them into two kinds of
 * output: child objects, written in the layout's own frame and turned by the chunk object's
 * rotation, and spawn lists, whose points are turned into world axes first. ChunkFrame holds the
 * conversions between cells, exits and axes that both kinds use. The randomness in this code
 * starts from the scene's name, and one id counter serves drop points, doors, connectors and dead
 * ends, so the order of the steps shapes the output.
 */
#include "SceneWriter.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "Geometry.h"
#include "game/InGame/WorldGeneration/Chunks/VaryingAreas/ChunkVaryingAreaVariant.h"

using json = nlohmann::ordered_json;

namespace chunkgen {

namespace {

constexpr float kPi = 3.14159265358979f;
// Radius of a light pool's trigger in metres. With 1.25 m cells the pool is 5.2 m across, a little
// over four cells, so one 'L' lights its neighbours too.
constexpr float kLightRadius = 2.6f;
constexpr float kEntryDepth = 4.0f;  // the chunk's entry trigger lies this far in from the entrance

// Rounds to a thousandth, as 3.14159 to 3.142, so that tiny differences from the trigonometry
// don't show up in the written positions.
float Round(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}
json Vec(float x, float y, float z = 0) {
    return json::array({Round(x), Round(y), Round(z)});
}
json Vec(Vec2 p, float z = 0) {
    return Vec(p.x, p.y, z);
}
json Col(const Rgba& c) {
    return json::array({c[0], c[1], c[2], c[3]});
}
// Outline points carry x and y only, unlike Vec, which adds a z. They are relative to the object
// that holds them.
json Points(const std::vector<Vec2>& pts) {
    json a = json::array();
    for (const Vec2& p : pts) a.push_back(json::array({Round(p.x), Round(p.y)}));
    return a;
}

// A 32-bit FNV-1a hash of the text. The cast to an unsigned byte keeps characters above 127 from
// being sign-extended where char is signed, which would give another seed on another platform.
uint32_t NameSeed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Deterministic draws for a scene, so the same layout always makes the same bytes.
struct Draws {
    // The whole state of the generator: each draw moves it on, so adding, removing or reordering a
    // draw changes all the values drawn after it.
    uint32_t state;
    float Next() {
        // A linear congruential step that relies on unsigned overflow wrapping at 32 bits. The low
        // bits of such a generator repeat quickly, so the top 24 are used. A float holds 24 bits
        // exactly, so the result goes from 0 up to, but not including, 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / float(1 << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// The pool's trigger has radius kLightRadius, while its glow is drawn 1.3 times as wide (3.38 m)
// so that the light fades out beyond the zone instead of ending at its edge. The small spark in
// the middle reuses the glow's colour with a stronger alpha.
json LightPool(const std::string& name, Vec2 at, const BiomeStyle& style) {
    Rgba core = style.lightGlow;
    // Capped at full opacity: a glow alpha of 0.3 gives a core of 0.66, while 0.5 would give 1.1
    // and becomes 1.
    core[3] = std::min(1.0f, core[3] * 2.2f);
    return {{"name", name},
            {"tag", "LightZone"},
            {"position", Vec(at)},
            {"components",
             json::array({{{"type", "CircleCollider2D"}, {"radius", kLightRadius}, {"isTrigger", true}}})},
            {"children", json::array({{{"name", "Glow"},
                                       {"position", Vec(0, 0, 0.05f)},
                                       {"components", json::array({{{"type", "ShapeRenderer"},
                                                                    {"shape", 4},
                                                                    {"radius", kLightRadius * 1.3f},
                                                                    {"fillColor", Col(style.lightGlow)},
                                                                    {"falloff", 1.5},
                                                                    {"lit", false},
                                                                    {"blendMode", 2},
                                                                    {"sortingOrder", -2}}})}},
                                      {{"name", "Spark"},
                                       {"position", Vec(0, 0, 0.04f)},
                                       {"components", json::array({{{"type", "ShapeRenderer"},
                                                                    {"shape", 4},
                                                                    {"radius", 0.55},
                                                                    {"fillColor", Col(core)},
                                                                    {"falloff", 2.2},
                                                                    {"lit", false},
                                                                    {"blendMode", 2},
                                                                    {"sortingOrder", -1}}})}}})}};
}

// A lit, solid piece of the biome's rock: its shape drawn and collided with.
json SolidRock(const std::vector<Vec2>& pts, const BiomeStyle& style) {
    // The renderer and the collider get the same points, so what the player sees is what stops
    // them. Dead ends and maze doors both use this; the chunk's main rock is built apart in
    // BuildScene, where the rim is a separate line.
    return json::array({{{"type", "ShapeRenderer"},
                         {"shape", 2},
                         {"points", Points(pts)},
                         {"fillColor", Col(style.rockFill)},
                         {"rimColor", Col(style.rockRim)},
                         {"rimWidth", style.rock.rimWidth},
                         {"lightingDetail", 1.0},
                         {"lit", true},
                         {"blendMode", 1}},
                        {{"type", "PolygonCollider2D"}, {"points", Points(pts)}, {"friction", 0.3}}});
}

// A slab of rock that closes a guided exit when it shows its dead end.
json DeadEnd(const BiomeStyle& style, uint32_t seed) {
    // An ellipse of 24 points in the exit's own frame, where +y points out of the chunk. Its half
    // width is 4 * 1.25 * 0.56 = 2.8 m, so it spans 5.6 m over a 5 m opening, and before the
    // wobble it reaches from y -1.55 to -0.15, just inside the exit.
    std::vector<Vec2> pts;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        // The noise is sampled along a circle rather than along the index, so the last point meets
        // the first without a jump in the outline.
        float k = 1 + 0.12f * (ValueNoise(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed) - 0.5f);
        pts.push_back({kPortalCells * kCellSize * 0.56f * std::cos(a) * k, -0.85f + 0.7f * std::sin(a) * k});
    }
    return {
        {"name", "Dead End"}, {"tag", "Wall"}, {"layer", kWallsLayer}, {"components", SolidRock(pts, style)}};
}

// One of `names` for the cell at `at`: the same one every time the scene is made.
const std::string& PickFor(const std::vector<std::string>& names, Vec2 at, uint32_t seed) {
    // The choice depends on the position and the scene's seed, not on Draws, so editing one cell
    // leaves the picks of the others alone. Callers pass the position in the layout's frame. The
    // list must not be empty, since its size is the divisor.
    return names[(NameSeed(std::to_string(at.x) + "," + std::to_string(at.y)) ^ seed) % names.size()];
}

// The instances of one "place" line: one per cell, or one per group of touching cells scaled to the
// group's box (with "box", all the cells are one group). Positions are in the layout's frame, like the rest
// of the chunk's content.
template <class WallAngle>
void PlaceTemplates(const Placement& p, const std::vector<std::pair<int, int>>& cells,
                    const ChunkFrame& frame, uint32_t seed, const WallAngle& rotationOnWall, json& content) {
    // Numbers the instances by template name, starting again at 1 for each placement. A cell that
    // draws another template counts in that template's own series.
    std::map<std::string, int> counts;
    // Writes one instance. A zero rotation is left out, and the scale is written only for areas,
    // so a template placed cell by cell keeps the size it was made with.
    auto add = [&](Vec2 at, float angle, Vec2 size) {
        const std::string& name = PickFor(p.templates, at, seed);
        json o = {
            {"template", name}, {"name", name + " " + std::to_string(++counts[name])}, {"position", Vec(at)}};
        if (angle != 0) o["rotation"] = Vec(0, 0, angle);
        if (p.area) o["scale"] = Vec(size.x, size.y, 1);
        content.push_back(o);
    };
    const float facing = ChunkFrame::ExitAngle(p.facing);
    if (!p.area) {
        // Cell by cell, a wall placement takes its angle from the neighbouring rock and ignores
        // the facing given in the layout.
        for (auto [r, c] : cells)
            add(frame.CellCentre(r, c), p.onWall ? rotationOnWall(r, c) : facing, {1, 1});
        return;
    }
    // The cells not yet in a group. A cell leaves this set the moment it is queued, so it can't be
    // queued twice and no separate list of visited cells is needed.
    std::set<std::pair<int, int>> left(cells.begin(), cells.end());
    while (!left.empty()) {
        // Flood one group of touching cells and take its box.
        std::vector<std::pair<int, int>> todo{*left.begin()};
        left.erase(left.begin());
        // With "box" all remaining cells go into the queue at once and the set is emptied, so the
        // flood below finds no more neighbours and only measures the box. The copy has to come
        // before the clear.
        if (p.box) todo.insert(todo.end(), left.begin(), left.end()), left.clear();
        int minR = kCells, maxR = -1, minC = kCells, maxC = -1;
        while (!todo.empty()) {
            auto [r, c] = todo.back();
            todo.pop_back();
            minR = std::min(minR, r), maxR = std::max(maxR, r), minC = std::min(minC, c),
            maxC = std::max(maxC, c);
            // Only the four side neighbours join a group: cells that touch at a corner become
            // separate instances, each with its own box.
            for (auto next :
                 {std::pair{r + 1, c}, std::pair{r - 1, c}, std::pair{r, c + 1}, std::pair{r, c - 1}})
                if (left.erase(next)) todo.push_back(next);
        }
        // The centres of the box's two opposite corner cells; their average is the middle of the
        // box, even when the group itself is L-shaped and has no cell there.
        Vec2 a = frame.CellCentre(minR, minC), b = frame.CellCentre(maxR, maxC);
        // The extent counts whole cells, hence the + 1. A group over rows 3 to 4 and columns 5 to
        // 9 measures 6.25 by 2.5 m; facing Right or Left it is written as 2.5 by 6.25, because the
        // quarter turn brings it back to the drawn box.
        Vec2 size{(maxC - minC + 1) * kCellSize, (maxR - minR + 1) * kCellSize};
        // The template's own axes turn with it: a box turned a quarter swaps its sides.
        if (p.facing == Side::Left || p.facing == Side::Right) std::swap(size.x, size.y);
        add({(a.x + b.x) / 2, (a.y + b.y) / 2}, facing, size);
    }
}

// Builds an exit's trigger in a frame where +y points out of the chunk, which is why the offset is
// negative: the box is 5 m wide and covers y -1.4 to -0.2. A zero position or angle is left out,
// as when a guide holds the connector and places it.
json ConnectorObject(const std::string& name, Vec2 at, float angle) {
    json o = {{"name", name}, {"layer", kPlayerTriggersLayer}};
    if (at.x != 0 || at.y != 0) o["position"] = Vec(at);
    if (angle != 0) o["rotation"] = Vec(0, 0, angle);
    // The trigger lies just inside the exit; the fog wall it raises stands just outside.
    o["components"] = json::array({{{"type", "Connector"}, {"returnConnector", false}},
                                   {{"type", "BoxCollider2D"},
                                    {"isTrigger", true},
                                    {"size", json::array({kPortalCells * kCellSize, 1.2})},
                                    {"offset", json::array({0, -0.8})}}});
    return o;
}

// An entry of a spawn list rather than an object: position, rotation and scale are written even
// when they are the defaults. Callers give the position and angle in world axes.
json SpawnRef(const std::string& name, Vec2 at, float angle) {
    return {{"name", name}, {"position", Vec(at)}, {"rotation", Vec(0, 0, angle)}, {"scale", Vec(1, 1, 1)}};
}

}  // namespace

// The frame sets where the origin lies: the grid's top edge is at y 25 when drawn from the
// entrance and at 12.5 when drawn from the centre. The kind sets the turn, in degrees
// counterclockwise; kinds other than R, D and L keep the layout as drawn.
ChunkFrame ChunkFrame::For(Frame frame, char kind) {
    ChunkFrame f;
    f.top = frame == Frame::Entrance ? kChunkSize : kChunkSize / 2;
    switch (kind) {
        case 'R':
            f.facing = -90;
            break;
        case 'D':
            f.facing = 180;
            break;
        case 'L':
            f.facing = 90;
            break;
        default:
            f.facing = 0;
            break;
    }
    return f;
}

// Rows count downwards while y grows upwards, so the row is subtracted. In an entrance layout row
// 0 has its centre at y 24.375 and row 19 at 0.625; the half cell moves from the cell's corner to
// its middle.
Vec2 ChunkFrame::CellCentre(int row, int col) const {
    return {left + (col + 0.5f) * kCellSize, top - (row + 0.5f) * kCellSize};
}

// The middle of a side, on the very edge of the grid. The left and right exits sit at half height:
// y 12.5 in an entrance layout, 0 in a centred one.
Vec2 ChunkFrame::ExitPoint(Side side) const {
    float mid = top - kChunkSize / 2;
    switch (side) {
        case Side::Forward:
            return {0, top};
        case Side::Right:
            return {left + kChunkSize, mid};
        case Side::Back:
            return {0, top - kChunkSize};
        case Side::Left:
            return {left, mid};
    }
    return {};
}

// The angle that turns local +y to point out through the side. Connectors, dead ends and guides
// rely on it to have their inside at negative y. PlaceTemplates uses the same angles for a
// placement's facing.
float ChunkFrame::ExitAngle(Side side) {
    switch (side) {
        case Side::Forward:
            return 0;
        case Side::Right:
            return -90;
        case Side::Back:
            return 180;
        case Side::Left:
            return 90;
    }
    return 0;
}

// Turns a point of the layout's frame by the chunk's facing, without moving the origin. In an R
// chunk (-90 degrees) the point (0, 10), ten metres forward, becomes (10, 0). Use it for spawn
// lists and bounds only: children of the chunk object are already turned by its rotation and would
// be turned twice.
Vec2 ChunkFrame::ToWorldAxes(Vec2 p) const {
    float a = facing * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {Round(p.x * c - p.y * s), Round(p.x * s + p.y * c)};
}

// True for a type name that ends in "Collider2D" with something before it, as "BoxCollider2D"; the
// bare suffix doesn't count.
bool IsColliderType(const std::string& type) {
    static const std::string suffix = "Collider2D";
    return type.size() > suffix.size() &&
           type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Copies the first object of the mood's template and fits it to the zone's rows, keeping the
// components that aren't colliders. Each collider is replaced by a box over the band. Rows 5 to 9
// of an entrance layout reach from y 18.75 down to 12.5, so the box is 25 by 6.25 m and centred at
// y 15.625.
json MoodZoneObject(const MoodZone& zone, const nlohmann::json& moodTemplate, const ChunkFrame& frame) {
    // The template is a plain json and the result an ordered one, so the copy goes through text to
    // change from one type to the other.
    json o = json::parse(moodTemplate.at("objects").at(0).dump());
    float top = frame.CellCentre(zone.firstRow, 0).y + kCellSize / 2,
          bottom = frame.CellCentre(zone.lastRow, 0).y - kCellSize / 2;
    // Only the player's presence matters to the zone, so it needs no contacts with anything else.
    o["layer"] = kPlayerTriggersLayer;
    o["position"] = Vec(frame.left + kChunkSize / 2, (top + bottom) / 2);
    json components = json::array();
    for (const auto& c : o.value("components", json::array())) {
        if (IsColliderType(c.value("type", "")))
            components.push_back({{"type", "BoxCollider2D"},
                                  {"isTrigger", true},
                                  {"size", json::array({kChunkSize, Round(top - bottom)})}});
        else
            components.push_back(c);
    }
    o["components"] = components;
    return o;
}

// Works in a fixed order: rock, backdrop, a scan that sorts the cells by letter, then what needs
// the collected cells (placements, teleports, mazes, areas), and last the chunk object that wraps
// it all. The layout must hold a full kCells x kCells grid, since cells are read without a bounds
// check.
json BuildScene(const SceneEntry& entry, const Layout& layout, const BiomeStyle& style,
                const MoodTemplates& moodTemplates) {
    const char kind = SceneKind(entry.scene);
    const ChunkFrame frame = ChunkFrame::For(layout.frame, kind);
    // Seeded by the scene's name, not the layout's, so two scenes that share a layout can differ
    // in rock, backdrop and template picks.
    const uint32_t seed = NameSeed(entry.scene);
    Draws draws{seed};

    // Rock: the '#' cells; everything else is water.
    Mask rock(kCells, std::vector<bool>(kCells));
    // From here on this mask says what is rock, for the silhouettes and for what stands on walls,
    // while the letters are still read from the layout. Corner touches are filled before the
    // shapes are built, so that both work from the same mask.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) rock[r][c] = layout.At(r, c) == '#';
    FillCornerTouches(rock);
    RockStyle rockStyle = style.rock;
    rockStyle.roughness *= kCellSize / 2;  // the styles are written for 2 m cells
    RockShapes shapes = BuildRock(rock, frame.left, frame.top, kCellSize, rockStyle, seed);

    json rockChildren = json::array();
    // Each piece is drawn and collided with along the same points. It has no rim of its own: the
    // visible faces are drawn separately below.
    for (size_t i = 0; i < shapes.pieces.size(); ++i) {
        rockChildren.push_back({{"name", "Rock " + std::to_string(i + 1)},
                                {"tag", "Wall"},
                                {"layer", kWallsLayer},
                                {"components", json::array({{{"type", "ShapeRenderer"},
                                                             {"shape", 2},
                                                             {"points", Points(shapes.pieces[i])},
                                                             {"fillColor", Col(style.rockFill)},
                                                             {"lightingDetail", 1.5},
                                                             {"lit", true},
                                                             {"blendMode", 1}},
                                                            {{"type", "ChainCollider2D"},
                                                             {"points", Points(shapes.pieces[i])},
                                                             {"friction", 0.3}}})}});
    }
    // The lit edges of the rock, for the eye only: they have no collider. They lie a hair in front
    // of the rock (z -0.01) and use local positions, so they turn with the chunk.
    for (size_t i = 0; i < shapes.faces.size(); ++i) {
        json pts = json::array();
        for (const Vec2& p : shapes.faces[i].points) pts.push_back(Vec(p, -0.01f));
        rockChildren.push_back({{"name", "Face " + std::to_string(i + 1)},
                                {"components", json::array({{{"type", "LineRenderer"},
                                                             {"positions", pts},
                                                             {"useWorldSpace", false},
                                                             {"loop", shapes.faces[i].closed},
                                                             {"startWidth", style.rock.rimWidth},
                                                             {"endWidth", style.rock.rimWidth},
                                                             {"startColor", Col(style.rockRim)},
                                                             {"endColor", Col(style.rockRim)},
                                                             {"lit", true},
                                                             {"blendMode", 1},
                                                             {"sortingOrder", 1}}})}});
    }

    // Silhouettes far behind, where the chunk has water: they show through it, darker and slower.
    json backdrop = json::array();
    // The index advances only when a silhouette is placed, while each attempt counts towards the
    // 200, so a grid that is nearly all rock ends with fewer silhouettes instead of looping
    // forever.
    for (int i = 0, tries = 0; i < style.silhouettes && tries < 200; ++tries) {
        // Range(1, 19) cut to a whole number gives 1 to 18, so the outermost cells are never
        // chosen.
        int r = static_cast<int>(draws.Range(1, kCells - 1)),
            c = static_cast<int>(draws.Range(1, kCells - 1));
        if (rock[r][c]) continue;
        Vec2 at = frame.CellCentre(r, c);
        // The style's size is scaled from 2 m cells to 1.25 m ones, then varied: a size of 3
        // becomes 1.875, and ends up between about 1.31 and 2.44.
        float size = style.silhouetteSize * kCellSize / 2 * draws.Range(0.7f, 1.3f);
        backdrop.push_back(
            {{"name", "Silhouette " + std::to_string(++i)},
             {"position", Vec(at, draws.Range(5.0f, 9.0f))},
             {"components", json::array({{{"type", "ShapeRenderer"},
                                          {"shape", 3},
                                          {"radius", Round(size)},
                                          {"wobble", 0.12},
                                          {"wobbleLobes", 3 + static_cast<int>(draws.Range(0, 3))},
                                          {"wobbleSpeed", 0.0},
                                          {"wobbleSeed", Round(draws.Range(0, 10))},
                                          {"softness", 0.5},
                                          {"fillColor", Col(style.silhouette)},
                                          {"alpha", 0.7},
                                          {"lit", false},
                                          {"blendMode", 1},
                                          {"sortingOrder", -5}}})}});
    }

    // The children of the chunk object. Their positions stay in the layout's frame, because the
    // chunk object's rotation turns them all together.
    json content = json::array();
    content.push_back({{"name", "Rock"}, {"children", rockChildren}});
    if (!backdrop.empty()) content.push_back({{"name", "Backdrop"}, {"children", backdrop}});

    // Cells with something on them.
    json fixed = json::array(), boulders = json::array(), stars = json::array(), prey = json::array(),
         motile = json::array(), sessile = json::array(), small = json::array();
    int lights = 0, holes = 0;
    std::map<char, std::vector<std::pair<int, int>>> areaCells;
    std::map<char, std::vector<std::pair<int, int>>> doorCells;
    std::vector<std::pair<int, int>> triggerCells;
    std::map<char, std::vector<std::pair<int, int>>> placedCells;
    // Looks below, right, above and left, in that order, and takes the first rock it finds, so in
    // a corner the floor wins. Beyond the grid counts as rock. Rock on the right gives 90, which
    // turns local up to the left, away from it; a cell with no rock beside it stays upright at 0.
    // The angle is in the layout's frame.
    auto rotationOnWall = [&](int r, int c) {
        // Sessile life stands on the rock next to it, facing away from it.
        static const int dr[] = {1, 0, -1, 0}, dc[] = {0, 1, 0, -1};
        static const float angle[] = {0, 90, 180, -90};
        for (int k = 0; k < 4; ++k)
            if (r + dr[k] < 0 || r + dr[k] >= kCells || c + dc[k] < 0 || c + dc[k] >= kCells ||
                rock[r + dr[k]][c + dc[k]])
                return angle[k];
        return 0.0f;
    };
    const int biome = style.biomeValue;
    // Each 'f' and 'b' cell holds one template of its list, the same one every time the scene is made.
    const std::vector<std::string> boulderNames =
        layout.boulders.empty() ? BoulderSet("rock") : layout.boulders;
    auto pickFrom = [&](const std::vector<std::string>& names, Vec2 at) -> const std::string& {
        return PickFor(names, at, seed);
    };
    // The template is picked by the layout position but the entry is written in world axes, so the
    // pick doesn't depend on the chunk's facing.
    auto boulderAt = [&](Vec2 at) {
        return SpawnRef(pickFrom(boulderNames, at), frame.ToWorldAxes(at), frame.facing);
    };
    auto fixedAt = [&](Vec2 at) {
        return SpawnRef(pickFrom(layout.fixedElements, at), frame.ToWorldAxes(at), frame.facing);
    };
    auto bio = [&](Vec2 at) { return json{{"Position", Vec(frame.ToWorldAxes(at))}, {"Biome", biome}}; };
    // The wall angle is in the layout's frame, so the chunk's facing is added: in an L chunk, rock
    // on the right gives 90 + 90 = 180.
    auto rotBio = [&](Vec2 at, float angle) {
        return json{{"Position", Vec(frame.ToWorldAxes(at))},
                    {"Biome", biome},
                    {"Rotation", Vec(0, 0, angle + frame.facing)}};
    };
    auto star = [&](Vec2 at) {
        return json{{"position", Vec(frame.ToWorldAxes(at))},
                    {"rotation", Vec(0, 0, 0)},
                    {"meshLocalPosition", Vec(0, 0)},
                    {"meshLocalRotation", Vec(0, 0, 0)},
                    {"meshLocalScale", Vec(1, 1, 1)}};
    };
    // Sorts each cell by its letter. Light pools and exit holes become children straight away,
    // life and boulders go into the spawn lists in world axes, and cells whose meaning depends on
    // others are only collected here.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            char s = layout.At(r, c);
            Vec2 at = frame.CellCentre(r, c);
            switch (s) {
                case 'L':
                    content.push_back(LightPool("Light Pool " + std::to_string(++lights), at, style));
                    break;
                case '*':
                    stars.push_back(star(at));
                    break;
                case 'p':
                    prey.push_back(Vec(frame.ToWorldAxes(at)));
                    break;
                case 'b':
                    boulders.push_back(boulderAt(at));
                    break;
                case 'f':
                    fixed.push_back(fixedAt(at));
                    break;
                case 'm':
                    motile.push_back(bio(at));
                    break;
                case 's':
                    sessile.push_back(rotBio(at, rotationOnWall(r, c)));
                    break;
                case 't':
                    small.push_back(rotBio(at, rotationOnWall(r, c)));
                    break;
                case 'X':
                    // The hole's trigger, look and pull live in their template; the trigger tests no tag,
                    // since only the player reaches its layer.
                    content.push_back({{"template", "ExitHole"},
                                       {"name", "Exit Hole " + std::to_string(++holes)},
                                       {"position", Vec(at)}});
                    break;
                case '+':
                    triggerCells.push_back({r, c});
                    break;
                // Doors, varying areas and declared placements or teleports are gathered for the
                // steps below. A letter with a case of its own never gets here, so a placement or
                // teleport can't use one. Water and rock end up in no list.
                default:
                    if (s >= '1' && s <= '9') doorCells[s].push_back({r, c});
                    if (s >= 'A' && s <= 'H') areaCells[s].push_back({r, c});
                    if (layout.Declares(s)) placedCells[s].push_back({r, c});
                    break;
            }
        }

    // Runs after the scan, since a group or box needs all its cells. A letter that is declared but
    // not drawn gives an empty list and places nothing.
    for (const Placement& p : layout.placements)
        PlaceTemplates(p, placedCells[p.letter], frame, seed, rotationOnWall, content);

    // Teleports: each swirl holds references to every drop point of its link.
    int nextId = 100;
    for (const TeleportLink& t : layout.teleports) {
        json drops = json::array();
        // The drop points come first, because each swirl stores the finished list of references.
        // Two links to the same letter each make their own set of drop points, with their own ids.
        for (auto [r, c] : placedCells[t.to]) {
            // Ids come from the one counter that doors, connectors and dead ends also use, so a
            // reference can't match two objects in the scene.
            int id = nextId++;
            drops.push_back({{"ref", id}});
            content.push_back(
                {{"id", id},
                 {"name", "Drop Point " + std::to_string(drops.size())},
                 {"position", Vec(frame.CellCentre(r, c))},
                 {"children", json::array({{{"template", "TeleportArrival"}, {"name", "Arrival"}}})}});
        }
        int swirls = 0;
        for (auto [r, c] : placedCells[t.from])
            content.push_back(
                {{"name", "Teleporter " + std::to_string(++swirls)},
                 {"layer", kPlayerTriggersLayer},
                 {"position", Vec(frame.CellCentre(r, c))},
                 {"components",
                  json::array({{{"type", "Teleporter"}, {"dropPoints", drops}},
                               {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.5}}})},
                 {"children", json::array({{{"template", "TeleportMouth"}, {"name", "Mouth"}}})}});
    }

    // Mazes: the door cells close once the player has swum out of the trigger cells that touch them.
    for (auto& [digit, cells] : doorCells) {
        // The door is one solid over the bounding box of all the cells with its digit, so cells of
        // one digit that lie apart would be closed as a single block.
        std::vector<Vec2> doorPts;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto [r, c] : cells) {
            Vec2 p = frame.CellCentre(r, c);
            minX = std::min(minX, p.x - kCellSize / 2);
            maxX = std::max(maxX, p.x + kCellSize / 2);
            minY = std::min(minY, p.y - kCellSize / 2);
            maxY = std::max(maxY, p.y + kCellSize / 2);
        }
        float tMinX = 1e9f, tMaxX = -1e9f, tMinY = 1e9f, tMaxY = -1e9f;
        for (auto [r, c] : triggerCells) {
            bool touches = false;
            // A trigger cell belongs to a door when it shares a side with one of its cells; a
            // corner isn't enough. One trigger cell can serve two doors, and one that touches none
            // is ignored.
            for (auto [dr, dc] : cells) touches |= std::abs(dr - r) + std::abs(dc - c) == 1;
            if (!touches) continue;
            Vec2 p = frame.CellCentre(r, c);
            tMinX = std::min(tMinX, p.x - kCellSize / 2);
            tMaxX = std::max(tMaxX, p.x + kCellSize / 2);
            tMinY = std::min(tMinY, p.y - kCellSize / 2);
            tMaxY = std::max(tMaxY, p.y + kCellSize / 2);
        }
        int doorId = nextId++;
        Vec2 doorCentre{(minX + maxX) / 2, (minY + maxY) / 2};
        // Half the door's size plus 15 cm on each side, so that it sinks into the rock around it.
        // A door two cells wide gets a half width of 1.25 + 0.15 = 1.4 m.
        float w = (maxX - minX) / 2 + 0.15f, h = (maxY - minY) / 2 + 0.15f;
        for (int i = 0; i < 20; ++i) {
            float a = 2 * kPi * i / 20;
            // The digit shifts the noise, so the doors of one scene get different outlines.
            float k = 1 + 0.1f * (ValueNoise(std::cos(a) * 2 + digit, std::sin(a) * 2, seed) - 0.5f);
            // The square root pushes the points out towards the corners: at 45 degrees the cosine
            // 0.707 becomes 0.841, so the door fills its box better than an ellipse would. The
            // root is taken of the absolute value and the sign put back, since the power of a
            // negative number with a fractional exponent is not a number.
            float cx = std::cos(a), sy = std::sin(a);
            // A rounded box: superellipse with exponent 4.
            float ex = std::copysign(std::pow(std::fabs(cx), 0.5f), cx),
                  ey = std::copysign(std::pow(std::fabs(sy), 0.5f), sy);
            doorPts.push_back({ex * w * k, ey * h * k});
        }
        // Starts inactive, so the way is open at first; the maze's component below holds its id.
        // The points are relative to the door's centre, which is its position.
        json door = {{"id", doorId},
                     {"name", std::string("Door ") + digit},
                     {"tag", "Wall"},
                     {"layer", kWallsLayer},
                     {"active", false},
                     {"position", Vec(doorCentre)},
                     {"components", SolidRock(doorPts, style)}};
        Vec2 tc{(tMinX + tMaxX) / 2, (tMinY + tMaxY) / 2};
        json maze = {{"name", std::string("Maze ") + digit},
                     {"layer", kPlayerTriggersLayer},
                     {"position", Vec(tc)},
                     {"components",
                      json::array({{{"type", "Confuser"}, {"Door", {{"ref", doorId}}}},
                                   {{"type", "BoxCollider2D"},
                                    {"isTrigger", true},
                                    {"size", json::array({Round(tMaxX - tMinX), Round(tMaxY - tMinY)})}}})}};
        content.push_back(door);
        content.push_back(maze);
    }

    // Exits: a connector at the middle of the side, or a guide holding one and its dead end.
    for (const Exit& e : layout.exits) {
        Vec2 at = frame.ExitPoint(e.side);
        float angle = ChunkFrame::ExitAngle(e.side);
        std::string name = std::string("Exit ") + SideName(e.side);
        // "Exit " is five characters long, so index 5 is the first letter of the side's name.
        name[5] = static_cast<char>(std::toupper(name[5]));
        // Without a guide the exit is a bare connector, and its randomize and probability values
        // are not written.
        if (!e.guided) {
            content.push_back(ConnectorObject(name, at, angle));
            continue;
        }
        int connectorId = nextId++, deadEndId = nextId++;
        // The guide carries the exit's position and angle, so the connector and the dead end under
        // it stay at the origin. Giving them the exit's place as well would apply it twice.
        json connector = ConnectorObject("Connector", {}, 0);
        connector["id"] = connectorId;
        // The side is added to the seed so that the dead ends of one chunk don't all have the same
        // outline.
        json deadEnd = DeadEnd(style, seed + static_cast<uint32_t>(e.side));
        deadEnd["id"] = deadEndId;
        deadEnd["active"] = false;
        json guide = {{"type", "Guide"},
                      {"connecteur", {{"ref", connectorId}}},
                      {"deadEnd", {{"ref", deadEndId}}},
                      {"randomize", e.randomize},
                      {"probability", e.probability}};
        content.push_back({{"name", name},
                           {"position", Vec(at)},
                           {"rotation", Vec(0, 0, angle)},
                           {"components", json::array({guide})},
                           {"children", json::array({connector, deadEnd})}});
    }

    // Each mood named in the layout must have its template in the map, or the lookup fails.
    for (const MoodZone& z : layout.moods)
        content.push_back(MoodZoneObject(z, moodTemplates.at(z.mood), frame));

    // The biome zone over the whole grid, named after the biome: what stands in the chunk asks it which
    // biome it is in (the decoration spawners choose their plants by it).
    {
        // The average of the first and the last cell's centre is the middle of the grid in either
        // frame: y 12.5 for an entrance layout, 0 for a centred one.
        Vec2 a = frame.CellCentre(0, 0), b = frame.CellCentre(kCells - 1, kCells - 1);
        content.push_back({{"name", entry.biome},
                           {"layer", kBiomesLayer},
                           {"position", Vec((a.x + b.x) / 2, (a.y + b.y) / 2)},
                           {"components", json::array({{{"type", "BoxCollider2D"},
                                                        {"isTrigger", true},
                                                        {"size", json::array({kChunkSize, kChunkSize})}}})}});
    }

    // Varying areas: each alternative puts its kind of content on the area's cells.
    json areas = json::array();
    for (const Area& a : layout.areas) {
        json variants = json::array();
        for (const AreaVariant& v : a.variants) {
            // All seven lists are written even when they stay empty, under the same keys as the
            // chunk's own spawnpoints. A variant has one kind, so at most one list is filled;
            // "nothing" matches no branch and leaves the area bare.
            json group = {{"FixedElements", json::array()},
                          {"Boulders", json::array()},
                          {"StarSpawnpoints", json::array()},
                          {"PreySpawnpoints", json::array()},
                          {"MotileWildlifeSpawnpoints", json::array()},
                          {"SessileWildlifeSpawnpoints", json::array()},
                          {"SmallSessileWildlifeSpawnpoints", json::array()}};
            // Each alternative goes over the same cells with the same helpers as the fixed
            // letters, so a boulder in a given cell has the same template in every variant that
            // puts one there.
            for (auto [r, c] : areaCells[a.letter]) {
                Vec2 at = frame.CellCentre(r, c);
                if (v.kind == "star")
                    group["StarSpawnpoints"].push_back(star(at));
                else if (v.kind == "prey")
                    group["PreySpawnpoints"].push_back(Vec(frame.ToWorldAxes(at)));
                else if (v.kind == "boulder")
                    group["Boulders"].push_back(boulderAt(at));
                else if (v.kind == "fixed")
                    group["FixedElements"].push_back(fixedAt(at));
                else if (v.kind == "motile")
                    group["MotileWildlifeSpawnpoints"].push_back(bio(at));
                else if (v.kind == "sessile")
                    group["SessileWildlifeSpawnpoints"].push_back(rotBio(at, rotationOnWall(r, c)));
                else if (v.kind == "smallsessile")
                    group["SmallSessileWildlifeSpawnpoints"].push_back(rotBio(at, rotationOnWall(r, c)));
            }
            // The variant's authoring name decides its difficulty range; the game reads the parsed fields.
            int mn = 0, mx = 0;
            bool useDifficulty =
                Deeplume::WorldGeneration::ChunkVaryingAreaVariant::ParseDifficultyRange(v.name, mn, mx);
            bool useZen = Deeplume::WorldGeneration::ChunkVaryingAreaVariant::IsZen(v.name);
            variants.push_back({{"useDifficulty", useDifficulty},
                                {"useZen", useZen},
                                {"minDifficulty", mn},
                                {"maxDifficulty", mx},
                                {"spawnableGroup", group}});
        }
        areas.push_back({{"areaVariants", variants}});
    }

    // The chunk object.
    json chunk = {{"type", "Chunk"}};
    // The start, teleport and puzzle kinds have their own values; the directional ones (U, R, D,
    // L) get 0, which below also decides on the return settings, the door and the entry trigger.
    int type = kind == 'S' ? 20 : kind == 'T' ? 30 : kind == 'P' ? 10 : 0;
    chunk["chunkType"] = type;
    if (type == 0) {
        // What counts is whether the list gives a probability, not its value: an entry with 0
        // still turns the return on, and one without it writes false and 0.
        chunk["generateReturn"] = entry.returnProbability.has_value();
        chunk["returnProbability"] = entry.returnProbability.value_or(0.0f);
        chunk["doorElements"] = json::array({SpawnRef("ChunkDoor", {0, 0}, frame.facing)});
    }
    // The chunk's square in the axes of the world, relative to its position.
    Vec2 a = frame.ToWorldAxes({frame.left, frame.top - kChunkSize}),
         b = frame.ToWorldAxes({frame.left + kChunkSize, frame.top});
    // A turn can make another corner the lowest, so the minimum is taken on each axis. An R chunk
    // drawn from the entrance, with its left edge at -12.5, has turned corners (0, 12.5) and (25,
    // -12.5), which gives a lower corner of (0, -12.5). The size needs no turning, because the
    // chunk is square and turns by quarters.
    chunk["chunkBoundaries"] = json::array({std::min(a.x, b.x), std::min(a.y, b.y), kChunkSize, kChunkSize});
    chunk["spawnpoints"] = {{"FixedElements", fixed},
                            {"Boulders", boulders},
                            {"StarSpawnpoints", stars},
                            {"PreySpawnpoints", prey},
                            {"MotileWildlifeSpawnpoints", motile},
                            {"SessileWildlifeSpawnpoints", sessile},
                            {"SmallSessileWildlifeSpawnpoints", small}};
    chunk["varyingAreas"] = areas;

    json components = json::array({chunk});
    // The box is 5 m wide and 2 m deep around y 4, so it covers 3 to 5 m in from the entrance. Its
    // offset is in the layout's frame, as the chunk object's rotation turns it.
    if (type == 0) {
        // Swimming in past the entrance is what enters the chunk.
        components.push_back({{"type", "BoxCollider2D"},
                              {"isTrigger", true},
                              {"size", json::array({kPortalCells * kCellSize, 2.0})},
                              {"offset", json::array({0, kEntryDepth})}});
    }

    // A start chunk keeps its scene name; the others are named by number, so scene "U12" holds an
    // object "12" under a root named "U12".
    json chunkObject = {{"name", kind == 'S' ? entry.scene : std::to_string(SceneNumber(entry.scene))}};
    // Written inactive, under a root that stays active and carries the ChunkActivator.
    if (kind != 'S') chunkObject["active"] = false;
    chunkObject["layer"] = kPlayerTriggersLayer;
    // This rotation turns all the children and the entry trigger. The spawn lists and the bounds
    // were turned by ToWorldAxes already, so the two must use the same facing.
    if (frame.facing != 0) chunkObject["rotation"] = Vec(0, 0, frame.facing);
    chunkObject["components"] = components;
    chunkObject["children"] = content;

    json root;
    // The start chunk is itself the root of its scene and has no activator above it.
    if (kind == 'S') {
        root = chunkObject;
    } else {
        root = {{"name", entry.scene},
                {"components", json::array({{{"type", "ChunkActivator"}}})},
                {"children", json::array({chunkObject})}};
    }
    return {{"objects", json::array({root})}};
}

}  // namespace chunkgen
