#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace chunkgen {

// Where something was written, for messages: "content/chunks/layouts/bend.txt:14".
struct Place {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

// A problem found in the layouts or the scenes, named by its place.
struct Problem {
    Place place;
    std::string message;
    std::string Text() const { return place.Text() + ": " + message; }
};

constexpr int kCells = 20;          // the grid is kCells x kCells
constexpr float kCellSize = 1.25f;  // metres: a corridor of a few cells fills a phone's view
constexpr float kChunkSize = kCells * kCellSize;
constexpr int kPortalCells = 4;  // an exit is this many cells wide, centred on its side
constexpr int kPortalFirst = (kCells - kPortalCells) / 2;
// The intro tutorial's start chunk: built by hand, its way winds from the egg through the tutorial.
constexpr const char* kTutorialChunk = "S0";

// The sides of a chunk in its own frame: you come in at the back (bottom), forward is the top.
enum class Side { Forward = 0, Right = 1, Back = 2, Left = 3 };
const char* SideName(Side s);

// Layouts are drawn in one of two frames: "entrance" (directional chunks; the origin is the middle of
// the bottom edge, where the player comes in) or "centre" (start, teleport and puzzle chunks; the
// origin is the middle of the grid, where the egg lies or the player arrives).
enum class Frame { Entrance, Centre };

struct Exit {
    Side side = Side::Forward;
    bool guided = false;     // behind a guide: open or a dead end
    bool randomize = false;  // open only by chance
    float probability = 1.0f;
    Place place;
};

// A varying area: the cells marked with its letter hold one kind of content per alternative.
struct AreaVariant {
    std::string name;  // its difficulty range, as "3/8", or "any"
    std::string kind;  // a content word: star, prey, boulder, fixed, motile, sessile, smallsessile, nothing
};
struct Area {
    char letter = 'A';
    std::vector<AreaVariant> variants;
    Place place;
};

// A band of rows where the music takes a mood while the player swims in it (the grid's full width).
struct MoodZone {
    std::string mood;  // danger, discover or escape
    int firstRow = 0;  // grid rows, 0 at the top, inclusive
    int lastRow = kCells - 1;
    Place place;
};
// The moods a layout may name, and the template that holds each one's zone.
const std::vector<std::string>& MoodNames();
std::string MoodTemplate(const std::string& mood);

// Templates placed by a letter of the grid ("place c: Chest"): instances that belong to the chunk scene
// itself, not to a pool.
struct Placement {
    char letter = 0;
    std::vector<std::string> templates;  // each cell draws one of them (stable per scene)
    bool onWall = false;                 // stands on the rock beside the cell, facing away from it
    bool area = false;                   // each group of touching cells is one instance scaled to its box
    bool box = false;                    // all its cells are one instance over their box (two corners do)
    Side facing = Side::Forward;         // turned in the layout's frame (ignored on a wall)
    Place place;
};
// A swirl that drops the player on one of the cells of another letter, drawn at random ("teleport T: to d").
// Each cell of `from` is one swirl; every swirl draws among all the `to` cells.
struct TeleportLink {
    char from = 0, to = 0;
    Place place;
};

// The characters a placement or a teleport may use: none of them means anything else in a grid.
extern const char* const kPlacementLetters;

struct Layout {
    std::string name;
    std::string file;
    Frame frame = Frame::Entrance;
    std::vector<Exit> exits;
    std::vector<Area> areas;
    std::vector<MoodZone> moods;
    std::vector<Placement> placements;
    std::vector<TeleportLink> teleports;
    // The templates the 'f' and 'b' cells hold: each cell draws one of its list (stable per scene).
    std::vector<std::string> fixedElements{"Coral"};
    std::vector<std::string> boulders;  // empty: the rock boulders (see BoulderSet)
    // grid[row][col], row 0 at the top.
    std::vector<std::string> grid;
    int gridLine = 0;  // the file line of row 0
    Place framePlace;

    const Exit* FindExit(Side s) const;
    const Placement* FindPlacement(char letter) const;
    // Whether a placement or a teleport says what the cells of `letter` hold.
    bool Declares(char letter) const;
    Place CellPlace(int row, int col) const;
    char At(int row, int col) const { return grid[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    // The same layout mirrored left to right (left and right exits swap).
    Layout Flipped() const;
};

// The boulder templates of a "boulders:" word: "rock" (Boulder_00 to Boulder_09), "crystal"
// (CrystalBoulder_0 to CrystalBoulder_8) or "mixed" (both); empty for any other word.
std::vector<std::string> BoulderSet(const std::string& word);

// One line of the chunk list: a scene and what it is made of.
struct SceneEntry {
    std::string scene;
    std::string layout;
    std::string biome;
    bool flip = false;
    std::optional<float> returnProbability;
    Place place;
};

// The whole chunk content: the list of scenes and the layouts they use.
struct ChunkContent {
    std::vector<SceneEntry> scenes;
    std::map<std::string, Layout> layouts;
};

// Reads content/chunks: the list "chunks.txt" and every layout under "layouts/". Problems of form
// (unknown words, a grid of the wrong size, a missing layout) are collected; nothing is guessed.
bool ReadChunkContent(const std::string& chunksFolder, ChunkContent& out, std::vector<Problem>& problems);

// Kind of a scene by its name: 'S', 'U', 'R', 'D', 'L', 'T' or 'P'; 0 when the name is none of them.
char SceneKind(const std::string& scene);
// The scene's number ("U12" -> 12), or -1 when the rest of the name is not a number without leading zeros.
int SceneNumber(const std::string& scene);

}  // namespace chunkgen
