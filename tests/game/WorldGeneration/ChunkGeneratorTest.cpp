// The chunk generator run on a copy of the real chunk content with one layout's mood lines changed: what
// it writes into the scenes and what it refuses, named by file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const nlohmann::json* FindComponent(const nlohmann::json& o, const std::string& type) {
    auto comps = o.find("components");
    if (comps == o.end()) return nullptr;
    for (const auto& c : *comps)
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

class ChunkGenerator : public testsupport::Sandbox {
protected:
    static constexpr const char* kLayout = "corridor-straight";

    ChunkGenerator() {
        // The templates one by one, so that a test can add its own beside them.
        UseOwnContent({"physics", "Localization"});
        LinkContentFiles("templates");
    }

    struct Cell {
        int row, col;  // 0-based, row 0 at the top
        char symbol;
    };

    // The real chunk content, but `lines` in place of the test layout's own lines that start with
    // `replaced` (inserted right after its exits line, which is its third line), and `cells` drawn
    // over its grid.
    void WriteChunks(const std::string& lines,
                     const std::string& replaced = "mood:", const std::vector<Cell>& cells = {}) {
        fs::path real = RealContent() / "chunks";
        WriteContent("chunks/chunks.txt", ReadText(real / "chunks.txt"));
        for (const auto& f : fs::directory_iterator(real / "layouts")) {
            std::string text = ReadText(f.path());
            if (f.path().stem() == kLayout) {
                std::stringstream in(text);
                std::string out, line;
                int row = -1;
                while (std::getline(in, line)) {
                    if (line.rfind(replaced, 0) == 0) continue;
                    if (row >= 0) {
                        for (const Cell& c : cells)
                            if (c.row == row) line[static_cast<size_t>(c.col)] = c.symbol;
                        ++row;
                    }
                    if (line.rfind("grid:", 0) == 0) row = 0;
                    out += line + "\n";
                    if (line.rfind("exits:", 0) == 0) out += lines;
                }
                text = out;
            }
            WriteContent(fs::path("chunks/layouts") / f.path().filename(), text);
        }
    }

    // Runs chunkgen generate; its messages are in `errors`.
    int Generate() {
        fs::path log = dir / "chunkgen.log";
        std::string cmd = std::string("\"") + DEEPLUME_BINARY_DIR + "/chunkgen\" generate \"" +
                          ContentDir().string() + "\" \"" + Scenes().string() + "\" >/dev/null 2>\"" +
                          log.string() + "\"";
        int rc = std::system(cmd.c_str());
        errors = ReadText(log);
        return rc;
    }

    fs::path Scenes() const { return dir / "scenes"; }

    // The Chunk component of a generated scene.
    nlohmann::json ChunkOf(const std::string& scene) const {
        auto j = nlohmann::json::parse(ReadText(Scenes() / (scene + ".json")));
        return *FindComponent(j["objects"][0]["children"][0], "Chunk");
    }

    // The children of the chunk object of a generated scene that are instances of `templateName`.
    std::vector<nlohmann::json> Instances(const std::string& scene, const std::string& templateName) const {
        auto j = nlohmann::json::parse(ReadText(Scenes() / (scene + ".json")));
        std::vector<nlohmann::json> found;
        for (const auto& child : j["objects"][0]["children"][0]["children"])
            if (child.value("template", "") == templateName) found.push_back(child);
        return found;
    }

    // The mood zones among the chunk object's children of a generated scene.
    std::vector<nlohmann::json> MoodZones(const std::string& scene) const {
        auto j = nlohmann::json::parse(ReadText(Scenes() / (scene + ".json")));
        const auto& chunkObject = j["objects"][0]["children"][0];
        std::vector<nlohmann::json> zones;
        for (const auto& child : chunkObject["children"])
            if (FindComponent(child, "AudioMoodZone")) zones.push_back(child);
        return zones;
    }

    std::string errors;
};

struct MoodCase {
    const char* what;
    const char* lines;
    // Accepted: the zones of U1 as (mood value, box height, box centre y in the chunk's frame).
    std::vector<std::array<float, 3>> zones;
    // Refused: the place and words of the message.
    const char* error = nullptr;
};

constexpr float kSize = 25.0f;  // 20 cells of 1.25 m

const MoodCase kMoodCases[] = {
    {"the whole grid", "mood: escape\n", {{4, kSize, kSize / 2}}},
    {"a band of rows", "mood: danger rows 9-13   # the crack\n", {{1, 6.25f, 11.875f}}},
    {"two bands",
     "mood: discover rows 1-2\nmood: danger rows 3-20\n",
     {{2, 2.5f, 23.75f}, {1, 22.5f, 11.25f}}},
    {"an unknown mood", "mood: gloom\n", {}, "corridor-straight.txt:4: unknown mood 'gloom'"},
    {"no mood at all", "mood:\n", {}, "corridor-straight.txt:4: unknown mood ''"},
    {"rows past the grid", "mood: danger rows 15-21\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"rows backwards", "mood: danger rows 12-3\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"rows without a range", "mood: danger rows 12\n", {}, "corridor-straight.txt:4: a mood covers"},
    {"overlapping zones",
     "mood: danger rows 1-10\nmood: escape rows 10-20\n",
     {},
     "corridor-straight.txt:5: the escape zone overlaps the danger zone"},
};

TEST_F(ChunkGenerator, MoodLinesBecomeZonesOrAreRefused) {
    for (const MoodCase& c : kMoodCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Scenes());
        WriteChunks(c.lines);
        int rc = Generate();
        if (c.error) {
            EXPECT_NE(rc, 0);
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
            EXPECT_FALSE(fs::exists(Scenes() / "U1.json")) << "a refused layout writes no scene";
            continue;
        }
        ASSERT_EQ(rc, 0) << errors;
        std::vector<nlohmann::json> zones = MoodZones("U1");
        ASSERT_EQ(zones.size(), c.zones.size());
        for (size_t i = 0; i < zones.size(); ++i) {
            const auto& z = zones[i];
            EXPECT_EQ(FindComponent(z, "AudioMoodZone")->value("zoneAudioMood", -1),
                      static_cast<int>(c.zones[i][0]));
            // Only the player's colliders count, so the zone lies on the layer only the player reaches,
            // and spans the chunk's width over its rows; the template's circle is not kept.
            EXPECT_EQ(z.value("layer", -1), 11);
            EXPECT_EQ(FindComponent(z, "CircleCollider2D"), nullptr);
            const auto* box = FindComponent(z, "BoxCollider2D");
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->value("isTrigger", false));
            EXPECT_NEAR((*box)["size"][0].get<float>(), kSize, 1e-3);
            EXPECT_NEAR((*box)["size"][1].get<float>(), c.zones[i][1], 1e-3);
            EXPECT_NEAR(z["position"][0].get<float>(), 0.0f, 1e-3);
            EXPECT_NEAR(z["position"][1].get<float>(), c.zones[i][2], 1e-3);
        }
        // A mirrored use of the layout (U15) has the same zones.
        EXPECT_EQ(MoodZones("U15").size(), c.zones.size());
        for (const auto& z : MoodZones("U15"))
            ASSERT_NE(FindComponent(z, "BoxCollider2D"), nullptr) << z.dump();
    }
}

TEST_F(ChunkGenerator, AMoodWithoutItsTemplateIsRefused) {
    WriteChunks("mood: danger\n");
    // Every real template but the danger zone's.
    fs::remove(ContentDir() / "templates" / "AudioMoodZone_Danger.json");
    EXPECT_NE(Generate(), 0);
    EXPECT_NE(errors.find("AudioMoodZone_Danger.json:0: cannot be read"), std::string::npos) << errors;
}

// The test layout (corridor-straight) draws two A cells and one B cell; each case gives its area lines.
struct SpawnDataCase {
    const char* what;
    const char* lines;
    const char* error;  // null: accepted
};

const SpawnDataCase kSpawnDataCases[] = {
    {"ranges, words and a boulder set",
     "area A: 0/5 star; 5/0 motile\narea B: any boulder\nboulders: crystal\n", nullptr},
    {"a template nobody made", "area A: any fixed\narea B: any nothing\nfixed: Driftwood\n",
     "the fixed element template 'Driftwood' does not exist"},
    {"a range without its end", "area A: 3/ star\narea B: any nothing\n", "'3/' is not a difficulty range"},
    {"a range that is no number", "area A: a/5 star\narea B: any nothing\n",
     "'a/5' is not a difficulty range"},
    {"an area without alternatives", "area A:\narea B: any nothing\n", "area A has no alternative"},
    {"an area listed twice", "area A: any star\narea A: any prey\narea B: any nothing\n",
     "area A is listed twice"},
    {"an unknown boulder set", "area A: any star\narea B: any nothing\nboulders: granite\n",
     "boulders is 'rock', 'crystal' or 'mixed'"},
};

TEST_F(ChunkGenerator, SpawnDataIsWrittenForTheSpawnerOrRefused) {
    for (const SpawnDataCase& c : kSpawnDataCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Scenes());
        WriteChunks(c.lines, "area");
        int rc = Generate();
        if (c.error) {
            EXPECT_NE(rc, 0);
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
            continue;
        }
        ASSERT_EQ(rc, 0) << errors;
        nlohmann::json chunk = ChunkOf("U1");
        const auto& areas = chunk["varyingAreas"];
        ASSERT_EQ(areas.size(), 2u);
        const auto& a = areas[0]["areaVariants"];
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0]["minDifficulty"], 0);
        EXPECT_EQ(a[0]["maxDifficulty"], 5);
        EXPECT_EQ(a[1]["minDifficulty"], 5);
        EXPECT_EQ(a[1]["maxDifficulty"], 0);
        EXPECT_EQ(a[0]["spawnableGroup"]["StarSpawnpoints"].size(), 2u);
        EXPECT_EQ(a[1]["spawnableGroup"]["MotileWildlifeSpawnpoints"].size(), 2u);
        EXPECT_FALSE(areas[1]["areaVariants"][0]["useDifficulty"].get<bool>()) << "'any' has no range";
        const auto& boulders = areas[1]["areaVariants"][0]["spawnableGroup"]["Boulders"];
        ASSERT_EQ(boulders.size(), 1u);
        EXPECT_EQ(boulders[0]["name"].get<std::string>().rfind("CrystalBoulder_", 0), 0u) << boulders.dump();
        // Every wildlife point carries the scene's biome (U1 is Arapoa).
        for (const auto& p : chunk["spawnpoints"]["MotileWildlifeSpawnpoints"])
            EXPECT_EQ(p["Biome"], 101180116);
    }
}

// Placements put template instances on the cells of their letter: one per cell, or one per group of
// touching cells scaled to the group's box, turned as the line says.
TEST_F(ChunkGenerator, PlacementsPutTemplatesOnTheirCells) {
    // Two single cells, a 3 x 2 block and one lone cell of the same letter, a cell under the rock, and
    // two corners of a box.
    WriteChunks(
        "place c: Coral\nplace ~: CoralFan area facing left\nplace g: Stalagmite wall\n"
        "place W: ExitHole box\n",
        "place",
        {{3, 7, 'c'},
         {4, 8, 'c'},
         {12, 6, '~'},
         {12, 7, '~'},
         {12, 8, '~'},
         {13, 6, '~'},
         {13, 7, '~'},
         {13, 8, '~'},
         {16, 8, '~'},
         {2, 6, 'g'},
         {6, 8, 'W'},
         {9, 11, 'W'}});
    ASSERT_EQ(Generate(), 0) << errors;
    auto corals = Instances("U1", "Coral");
    ASSERT_EQ(corals.size(), 2u);
    EXPECT_EQ(corals[0]["name"], "Coral 1");
    EXPECT_EQ(corals[1]["name"], "Coral 2");
    EXPECT_FALSE(corals[0].contains("scale"));
    EXPECT_FALSE(corals[0].contains("rotation"));

    auto fans = Instances("U1", "CoralFan");
    ASSERT_EQ(fans.size(), 2u);
    const nlohmann::json* block = nullptr;
    for (const auto& f : fans)
        if (f["scale"][0].get<float>() > 1.3f) block = &f;
    ASSERT_NE(block, nullptr) << "the block is one instance";
    // Three cells wide and two high, turned a quarter: its own x runs along the layout's y.
    EXPECT_NEAR((*block)["scale"][0].get<float>(), 2.5f, 1e-3);
    EXPECT_NEAR((*block)["scale"][1].get<float>(), 3.75f, 1e-3);
    EXPECT_NEAR((*block)["rotation"][2].get<float>(), 90.0f, 1e-3);
    EXPECT_NEAR((*block)["position"][0].get<float>(), -3.125f, 1e-3);
    EXPECT_NEAR((*block)["position"][1].get<float>(), 8.75f, 1e-3);

    // On the wall: the rock is above the cell, so it hangs upside down.
    auto stalagmites = Instances("U1", "Stalagmite");
    ASSERT_EQ(stalagmites.size(), 1u);
    EXPECT_NEAR(stalagmites[0]["rotation"][2].get<float>(), 180.0f, 1e-3);

    auto boxes = Instances("U1", "ExitHole");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0]["scale"][0].get<float>(), 5.0f, 1e-3);
    EXPECT_NEAR(boxes[0]["scale"][1].get<float>(), 5.0f, 1e-3);

    // The mirrored scene turns the other way.
    for (const auto& f : Instances("U15", "CoralFan")) {
        if (f["scale"][0].get<float>() > 1.3f) {
            EXPECT_NEAR(f["rotation"][2].get<float>(), -90.0f, 1e-3);
        }
    }
}

struct PlacementCase {
    const char* what;
    const char* lines;
    std::vector<char> cells;  // drawn at row 3 from column 7 on
    const char* error;
};

const PlacementCase kBadPlacements[] = {
    {"a letter without its line", "", {'c'}, "the grid uses 'c', but no 'place c:' line"},
    {"a line without cells", "place c: Coral\n", {}, "placement c has no cell in the grid"},
    {"a template nobody made",
     "place c: Driftwood\n",
     {'c'},
     "names the template 'Driftwood', which does not"},
    {"a letter the grid already uses", "place b: Coral\n", {}, "one free character of the grid"},
    {"an unknown word", "place c: Coral sideways\n", {'c'}, "not 'sideways'"},
    {"a wall placement in an area", "place c: Coral wall area\n", {'c'}, "faces away from it"},
    {"an unknown side", "place c: Coral facing up\n", {'c'}, "not 'up'"},
    {"a letter listed twice",
     "place c: Coral\nplace c: CoralFan\n",
     {'c'},
     "'c' is already said to hold something else"},
};

TEST_F(ChunkGenerator, BadPlacementsAreRefused) {
    for (const PlacementCase& c : kBadPlacements) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Scenes());
        std::vector<Cell> cells;
        for (size_t i = 0; i < c.cells.size(); ++i) cells.push_back({3, 7 + static_cast<int>(i), c.cells[i]});
        WriteChunks(c.lines, "place", cells);
        EXPECT_NE(Generate(), 0);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_NE(errors.find("corridor-straight.txt:"), std::string::npos) << errors;
    }
}

}  // namespace

// A statue counts its showings in the preferences under its hint's key: a key that is one of the game's
// own preferences, or that has no text, is refused with the statue's template named.
TEST_F(ChunkGenerator, AStatueHintKeyMustBeTextAndNoPreferenceOfTheGame) {
    struct Case {
        const char* key;
        const char* error;  // null: accepted
    };
    for (Case c : {Case{"tikiswipe", nullptr}, Case{"Stars", "is a preference of the game's own"},
                   Case{"TP", "is a preference of the game's own"}, Case{"tikihum", "has no text"}}) {
        WriteChunks("");
        fs::remove_all(ContentDir() / "templates");  // the link to the real ones, or the last case's copies
        for (const auto& f : fs::directory_iterator(RealContent() / "templates")) {
            std::string text = ReadText(f.path());
            if (f.path().filename() == "Tiki_Swipe.json") {
                auto t = nlohmann::json::parse(text);
                for (auto& comp : t["objects"][0]["components"])
                    if (comp["type"] == "Tiki") comp["localizationKey"] = c.key;
                text = t.dump();
            }
            WriteContent(fs::path("templates") / f.path().filename(), text);
        }
        int rc = Generate();
        if (!c.error) {
            EXPECT_EQ(rc, 0) << errors;
            continue;
        }
        EXPECT_NE(rc, 0) << c.key;
        EXPECT_NE(errors.find("Tiki_Swipe.json:0: the statue's hint key '" + std::string(c.key) + "' "),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

namespace {

// The values inside a placed template (and the templates it holds) that would make it quietly do
// nothing: the build names the placement and the file.
struct ElementCase {
    const char* what;
    const char* component;  // one component of the test template's root, which has a child of id 2
    const char* error;      // empty: accepted
};

const ElementCase kElementCases[] = {
    {"a window that holds the difficulties",
     R"({"type": "Randomizer", "variants": [{"variant": {"ref": 2}, "minDifficulty": 3, "maxDifficulty": 3}]})",
     ""},
    {"a window that ends before it starts",
     R"({"type": "Randomizer", "variants": [{"variant": {"ref": 2}, "minDifficulty": 8, "maxDifficulty": 4}]})",
     "variant 1 ends (4) before it starts (8)"},
    {"a variant of nothing", R"({"type": "Randomizer", "variants": [{"variant": {"ref": 9}}]})",
     "variant 1 refers to no object"},
    {"a rarity above 1", R"({"type": "Rarity", "targetObject": {"ref": 2}, "rarity": 1.5})",
     "rarity must lie between 0 and 1"},
    {"a rarity window that ends before it starts",
     R"({"type": "Rarity", "targetObject": {"ref": 2}, "minDifficulty": 5, "maxDifficulty": 5})",
     "the Rarity's window ends before it starts"},
    {"sets without their pairs", R"({"type": "SetRandomizer", "sets": [{"ref": 2}], "setDifficulties": []})",
     "one difficulty pair per set"},
    {"a pool the game does not have",
     R"({"type": "Spawner", "poolName": "Loose", "templateName": "Boulder_00"})", "pool 'Loose' is none"},
    {"a plant that does not exist", R"({"type": "SpecialBotanicaSpawner", "spawnables": ["Nowhere"]})",
     "the plant 'Nowhere' does not exist"},
    {"a chokable current without its stream", R"({"type": "WaterCurrent", "checkObstruction": true})",
     "its stream refers to no object"},
};

}  // namespace

TEST_F(ChunkGenerator, PlacedTemplatesValuesAreChecked) {
    for (const ElementCase& c : kElementCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Scenes());
        WriteContent("templates/TestElement.json",
                     std::string(R"({"objects": [{"name": "TestElement", "components": [)") + c.component +
                         R"(], "children": [{"id": 2, "name": "Shown"}]}]})");
        WriteChunks("place q: TestElement\n", "place", {{3, 7, 'q'}});
        if (*c.error == 0) {
            EXPECT_EQ(Generate(), 0) << errors;
        } else {
            EXPECT_NE(Generate(), 0);
            EXPECT_NE(errors.find("placement q: TestElement.json: "), std::string::npos) << errors;
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        }
    }
    // A template held by a placed one is checked too.
    WriteContent("templates/TestElement.json",
                 R"({"objects": [{"name": "TestElement", "children": [{"template": "TestHeld"}]}]})");
    WriteContent(
        "templates/TestHeld.json",
        R"({"objects": [{"name": "TestHeld", "components": [{"type": "Obstacle", "obstacles": []}]}]})");
    WriteChunks("place q: TestElement\n", "place", {{3, 7, 'q'}});
    EXPECT_NE(Generate(), 0);
    EXPECT_NE(errors.find("TestHeld.json: an Obstacle needs at least one obstacle"), std::string::npos)
        << errors;
}
