/*
 * Builds a small valid database as JSON in memory, makes one edit to a copy and expects
 * LoadFromJson to refuse it with an error line that names the record. The table kCases pairs each
 * edit with its message; the edits reach into the fixture by position through Of, Jelly, Life and
 * Recipe, so the order of the fixture's records matters. The first test proves the fixture itself
 * loads, which gives the refusals their meaning. The others cover values at the edge of what is
 * allowed, a refused load on top of a good one, and several faults in one load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/Services/Data/GameDatabase.h"

using nlohmann::json;
using Files = std::vector<std::pair<std::string, json>>;

namespace {

// The JSON holds biomes and unlock types as plain integers, so the edits need the numbers and not
// the enum names.
constexpr int Iatuku = 109012021;
constexpr int Kore = 111151805;
constexpr int LifeformUnlock = 112090605;

// The smallest sound database: two jellyfish, the abilities and the lifeforms the code names, a prey fish
// and Anahera with its recipe.
Files SoundFixture() {
    // Nine cells in row order on a 3 by 3 board, each piece placed at its top left cell. The 2x2
    // wing at 0 covers 0, 1, 3 and 4, the 1x2 wing at 2 covers 2 and 5, and the 3x1 head at 6
    // covers 6, 7 and 8. That makes 4 + 2 + 3 = 9 cells with no overlap. The cells a piece merely
    // covers stay empty objects.
    json recipe = json::array();
    for (int i = 0; i < 9; ++i) recipe.push_back(json::object());
    recipe[0] = {{"piece", "AnaheraLeftWing_2x2"}, {"slot", 0}};
    recipe[2] = {{"piece", "RightWing_1x2"}, {"slot", 2}};
    recipe[6] = {{"piece", "AnaheraHead_3x1"}, {"slot", 6}};
    // nlohmann makes an object of a brace list only when each element is a pair led by a string,
    // so this list of records becomes an array. Only these two abilities carry an id here; the six
    // added below leave out id and price, which the loader accepts.
    json abilities = {{{"name", "Antidote"}, {"id", "AP"}, {"price", 40}}, {{"name", "Stun"}, {"id", "SF"}}};
    for (const char* name : {"Antiparasite", "LightBoost", "Magnet", "Shockwave", "SpeedBoost", "Supersense"})
        abilities.push_back({{"name", name}});
    // Cases address these by index: 0 is Heru, the spawning prey with an open window 2..9, and 1
    // is Anahera, the Unlockable one that the recipe belongs to. Mutamara, Mapura and Ramapingore
    // follow as 2, 3 and 4.
    json lifeforms = {{{"lifeformName", "Heru"},
                       {"uniqueId", 1},
                       {"maximumSpecimensPerChunk", 3},
                       {"minimumSpawnDifficulty", 2},
                       {"maximumSpawnDifficulty", 9},
                       {"habitats", {{{"biome", Iatuku}, {"probability", 0.5}, {"maximumSpecimens", 2}}}}},
                      {{"lifeformName", "Anahera"}, {"uniqueId", 2}, {"revelationMethod", 20}}};
    // Continues after the ids 1 and 2 above, since a repeated uniqueId is refused.
    int id = 3;
    for (const char* name : {"Mutamara", "Mapura", "Ramapingore"})
        lifeforms.push_back({{"lifeformName", name}, {"uniqueId", id++}});
    return {
        {"jellyfishes.json",
         {{"jellyfishes",
           {{{"name", "Karumoana"}}, {{"name", "Kirimiru"}, {"price", 120}, {"speed", 0.7}}}}}},
        {"abilities.json", {{"abilities", abilities}}},
        {"lifeforms.json", {{"lifeforms", lifeforms}}},
        {"kohatora.json",
         {{"kohatoraRecipes", {{{"target", "Anahera"}, {"type", LifeformUnlock}, {"recipe", recipe}}}},
          {"kohatoraPieces", {{{"name", "AnaheraHead_3x1"}, {"xSize", 3}, {"ySize", 1}}}}}},
    };
}

// Returns a reference into the given files, so an assignment through it edits them in place. A
// file name that is not in the fixture throws, which makes a typing error in a case show up
// instead of testing nothing.
json& Of(Files& f, const char* file) {
    for (auto& [name, j] : f)
        if (name == file) return j;
    throw std::logic_error(file);
}
// On a mutable nlohmann array, an index past the end fills the gap with nulls instead of failing,
// so the index must match a record of the fixture. The same goes for Life below.
json& Jelly(Files& f, int i) {
    return Of(f, "jellyfishes.json")["jellyfishes"][i];
}
json& Life(Files& f, int i) {
    return Of(f, "lifeforms.json")["lifeforms"][i];
}
json& Recipe(Files& f) {
    return Of(f, "kohatora.json")["kohatoraRecipes"][0];
}

// One row of the fault table. The edit gets a new copy of the fixture, so it may change whatever
// it likes, and the fault text serves as the label when the row fails.
struct Case {
    const char* fault;
    std::function<void(Files&)> breakIt;
    const char* expected;  // part of the one error line that names the fault and its record
};

// An edit may cause more errors than the one its row looks for. Turning Anahera into a second
// Heru, for example, also takes away the recipe's target. For this reason a row asks only that
// some error line holds its text.
const Case kCases[] = {
    {"empty jellyfish list", [](Files& f) { Of(f, "jellyfishes.json")["jellyfishes"] = json::array(); },
     "no jellyfish"},
    {"unnamed default", [](Files& f) { Jelly(f, 0)["name"] = ""; },
     "jellyfish 0, the default jellyfish, has no name"},
    {"unnamed later jellyfish", [](Files& f) { Jelly(f, 1)["name"] = ""; },
     "jellyfish 1 (unnamed): has no name"},
    {"repeated jellyfish", [](Files& f) { Jelly(f, 1)["name"] = "Karumoana"; },
     "jellyfish 'Karumoana': the name is used twice"},
    {"characteristic too high", [](Files& f) { Jelly(f, 1)["speed"] = 1.5; },
     "jellyfish 'Kirimiru': speed 1.5 is outside -1..1"},
    {"characteristic too low", [](Files& f) { Jelly(f, 1)["lifetime"] = -2; },
     "jellyfish 'Kirimiru': lifetime -2 is outside"},
    {"unpayable price", [](Files& f) { Jelly(f, 1)["price"] = 1000; },
     "jellyfish 'Kirimiru': price 1000 is outside 0..999"},
    {"negative ability price", [](Files& f) { Of(f, "abilities.json")["abilities"][1]["price"] = -5; },
     "ability 'Stun': price -5"},
    {"repeated ability", [](Files& f) { Of(f, "abilities.json")["abilities"][1]["name"] = "Antidote"; },
     "ability 'Antidote': the name is used twice"},
    {"repeated legacy id", [](Files& f) { Of(f, "abilities.json")["abilities"][1]["id"] = "AP"; },
     "ability 'Stun': the legacy id 'AP' is used twice"},
    {"repeated lifeform", [](Files& f) { Life(f, 1)["lifeformName"] = "Heru"; },
     "lifeform 'Heru': the name is used twice"},
    {"repeated unique id", [](Files& f) { Life(f, 1)["uniqueId"] = 1; },
     "lifeform 'Anahera': uniqueId 1 is already used by 'Heru'"},
    {"id not above 0", [](Files& f) { Life(f, 0)["uniqueId"] = 0; },
     "lifeform 'Heru': uniqueId 0 is not above 0"},
    {"unnamed lifeform", [](Files& f) { Life(f, 0).erase("lifeformName"); },
     "lifeform 0 (unnamed): has no lifeformName"},
    {"unknown biome", [](Files& f) { Life(f, 0)["habitats"][0]["biome"] = 12345; },
     "lifeform 'Heru': habitat 0 has the unknown biome 12345"},
    {"habitat without biome", [](Files& f) { Life(f, 0)["habitats"][0].erase("biome"); },
     "lifeform 'Heru': habitat 0 has the unknown biome 0"},
    {"biome listed twice",
     [](Files& f) {
         // Appended after the fixture's own Iatuku habitat, so the message points at index 1, the
         // later of the two.
         Life(f, 0)["habitats"].push_back({{"biome", Iatuku}, {"probability", 1.0}});
     },
     "lifeform 'Heru': habitat 1 lists the biome Iatuku again"},
    {"probability above 1", [](Files& f) { Life(f, 0)["habitats"][0]["probability"] = 1.5; },
     "lifeform 'Heru': habitat 0 has the probability 1.5"},
    {"negative habitat maximum", [](Files& f) { Life(f, 0)["habitats"][0]["maximumSpecimens"] = -1; },
     "lifeform 'Heru': habitat 0 has a negative maximumSpecimens"},
    {"closed difficulty window", [](Files& f) { Life(f, 0)["maximumSpawnDifficulty"] = 2; },
     "lifeform 'Heru': the spawn difficulty window 2..2 never opens"},
    {"inverted scale range", [](Files& f) { Life(f, 0)["minimumScale"] = 2.0; },
     "lifeform 'Heru': the scale range 2..1 is not a positive range"},
    {"zero scale", [](Files& f) { Life(f, 0)["minimumScale"] = 0.0; },
     "lifeform 'Heru': the scale range 0..1"},
    {"unknown revelation method", [](Files& f) { Life(f, 0)["revelationMethod"] = 15; },
     "lifeform 'Heru': unknown revelationMethod 15"},
    {"unknown spawn type", [](Files& f) { Life(f, 0)["spawnType"] = 3; },
     "lifeform 'Heru': unknown spawnType 3"},
    {"unknown prey", [](Files& f) { Life(f, 0)["preys"] = {"Nobody"}; },
     "lifeform 'Heru': names the unknown lifeform 'Nobody'"},
    {"unlockable without pieces", [](Files& f) { Life(f, 0)["revelationMethod"] = 20; },
     "lifeform 'Heru': is Unlockable but has no Kohatora pieces"},
    {"unlockable without recipe", [](Files& f) { Of(f, "kohatora.json")["kohatoraRecipes"] = json::array(); },
     "lifeform 'Anahera': is Unlockable but no recipe unlocks it"},
    {"recipe of eight cells", [](Files& f) { Recipe(f)["recipe"].erase(8); },
     "recipe 'Anahera': has 8 cells; a recipe has exactly 9"},
    {"recipe of ten cells", [](Files& f) { Recipe(f)["recipe"].push_back(json::object()); },
     "recipe 'Anahera': has 10 cells"},
    {"recipe with a stranger piece", [](Files& f) { Recipe(f)["recipe"][2]["piece"] = "ReptileHead_1x2"; },
     "recipe 'Anahera': must use exactly the pieces AnaheraHead_3x1, AnaheraLeftWing_2x2 and RightWing_1x2"},
    {"overlapping pieces",
     [](Files& f) {
         // Moves the right wing from cell 2 to cell 1. One column wide and two rows high, it now
         // covers 1 and 4, which the left wing at cell 0 already takes.
         Recipe(f)["recipe"][1] = Recipe(f)["recipe"][2];
         // Emptying the old cell keeps the recipe at its three pieces, so the overlap is the only
         // thing wrong with it.
         Recipe(f)["recipe"][2] = json::object();
     },
     "recipe 'Anahera': cell 1: 'RightWing_1x2' overlaps another piece"},
    {"piece off the board",
     [](Files& f) {
         // Moves the head from cell 6 to cell 7, the middle of the bottom row. It is three columns
         // wide and only two are left from there.
         Recipe(f)["recipe"][7] = Recipe(f)["recipe"][6];
         Recipe(f)["recipe"][6] = json::object();
     },
     "recipe 'Anahera': cell 7: 'AnaheraHead_3x1' does not fit on the board"},
    {"piece without a size", [](Files& f) { Recipe(f)["recipe"][4]["piece"] = "Tail"; },
     "recipe 'Anahera': cell 4: the piece type 'Tail' does not end in its size"},
    {"recipe for an unknown target",
     [](Files& f) {
         // Works on a copy that is added to the list. Editing the recipe in place would leave
         // Anahera without one and raise a different fault.
         json r = Recipe(f);
         r["target"] = "Gone";
         r["type"] = 110051212;
         Of(f, "kohatora.json")["kohatoraRecipes"].push_back(r);
     },
     "recipe 'Gone': the target is not in the database"},
    {"second recipe for a target",
     [](Files& f) { Of(f, "kohatora.json")["kohatoraRecipes"].push_back(Recipe(f)); },
     "recipe 'Anahera': a second recipe for the same target"},
    {"recipe for a discoverable lifeform", [](Files& f) { Recipe(f)["target"] = "Heru"; },
     "recipe 'Heru': unlocks a lifeform that is not Unlockable"},
    {"unknown unlock type", [](Files& f) { Recipe(f)["type"] = 5; },
     "recipe 'Anahera': unknown unlock type 5"},
    {"repeated piece name",
     [](Files& f) {
         // The name alone is enough for this fault; the sizes are left out.
         Of(f, "kohatora.json")["kohatoraPieces"].push_back({{"name", "AnaheraHead_3x1"}});
     },
     "piece 'AnaheraHead_3x1': the name is used twice"},
    {"unnamed piece", [](Files& f) { Of(f, "kohatora.json")["kohatoraPieces"].push_back(json::object()); },
     "piece 1 (unnamed): has no name"},
    {"ability the code uses left out", [](Files& f) { Of(f, "abilities.json")["abilities"].erase(7); },
     "no ability 'Supersense': the game's code uses it by name"},
    {"lifeform the code discovers renamed", [](Files& f) { Life(f, 3)["lifeformName"] = "Mapuru"; },
     "no lifeform 'Mapura': the game's code discovers it by name"},
    // Faults the field codecs find name the file and the record too.
    {"wrong field type", [](Files& f) { Life(f, 1)["uniqueId"] = "2"; },
     "lifeforms.json: lifeform 1 'Anahera': uniqueId: expected an integer"},
    {"misspelt field", [](Files& f) { Jelly(f, 1)["sped"] = 0.2; },
     "jellyfishes.json: jellyfish 1 'Kirimiru': unknown field 'sped'"},
    {"unknown list", [](Files& f) { Of(f, "abilities.json")["powers"] = json::array(); },
     "abilities.json: unknown database list 'powers'"},
    {"list in two files", [](Files& f) { Of(f, "kohatora.json")["abilities"] = json::array(); },
     "kohatora.json: 'abilities' is given by more than one database file"},
    {"missing list", [](Files& f) { Of(f, "abilities.json").erase("abilities"); },
     "no database file gives 'abilities'"},
    {"list that is not a list", [](Files& f) { Of(f, "lifeforms.json")["lifeforms"] = json::object(); },
     "lifeforms.json: expected a list of lifeform records"},
};

// An error line of the database that holds the text.
bool AnyLineContains(const engine::LogCapture& log, const std::string& text) {
    // All three conditions must hold for the same line: error level, the database's prefix at the
    // very start, and the text. Calling rfind with position 0 compares only the beginning of the
    // line. A warning, or an error from another part of the program, does not count.
    for (const auto& [level, line] : log.Lines())
        if (level == engine::LogLevel::Error && line.rfind("GameDatabase: ", 0) == 0 &&
            line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// The baseline for the fault table: with a fault of its own, the fixture would be refused whatever
// a row changed.
TEST(GameDatabaseValidator, TheFixtureIsSound) {
    engine::LogCapture log;
    GameDatabase db;
    ASSERT_TRUE(db.LoadFromJson(SoundFixture()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(db.IsLoaded());
    EXPECT_EQ(db.jellyfishes.size(), 2u);
    // Fatal, because index 1 is read next.
    ASSERT_EQ(db.Lifeforms().size(), 5u);
    EXPECT_EQ(db.Lifeforms()[1].LifeformRevelationMethod(), RevelationMethod::Unlockable);
    // Validation can be run again on a loaded database and gives back a list of faults, empty when
    // there are none.
    EXPECT_TRUE(db.Validate().empty());
}

TEST(GameDatabaseValidator, RefusesEachFaultNamingItsRecord) {
    for (const auto& c : kCases) {
        // Fixture, log and database are new for each row, so neither edits nor messages carry
        // over. The checks are not fatal, so one failing row does not hide the rows after it.
        Files files = SoundFixture();
        c.breakIt(files);
        engine::LogCapture log;
        GameDatabase db;
        EXPECT_FALSE(db.LoadFromJson(files)) << c.fault;
        EXPECT_FALSE(db.IsLoaded()) << c.fault;
        EXPECT_TRUE(AnyLineContains(log, c.expected))
            << c.fault << ": no error line holds \"" << c.expected << '"';
    }
}

TEST(GameDatabaseValidator, OtherBiomesAndAnOpenWindowAreFine) {
    Files files = SoundFixture();
    // Zero is allowed for both the probability and the habitat maximum; the faults in the table
    // are values below 0 or above 1. A second habitat is fine as long as it names another biome.
    Life(files, 0)["habitats"].push_back({{"biome", Kore}, {"probability", 0.0}, {"maximumSpecimens", 0}});
    Life(files, 0)["maximumSpawnDifficulty"] = 0;  // 0: no maximum
    // With 0 read as a real limit, 40..0 would be a window that never opens, so this load succeeds
    // only if 0 means no limit.
    Life(files, 0)["minimumSpawnDifficulty"] = 40;
    GameDatabase db;
    EXPECT_TRUE(db.LoadFromJson(files));
}

TEST(GameDatabaseValidator, ARefusedLoadLeavesTheDatabaseAsItWas) {
    GameDatabase db;
    ASSERT_TRUE(db.LoadFromJson(SoundFixture()));
    Files broken = SoundFixture();
    // Two changes that would show if a refused load were taken over in part: the first jellyfish
    // would lose its name, or the list would grow from 2 to 3.
    Jelly(broken, 0)["name"] = "";
    Of(broken, "jellyfishes.json")["jellyfishes"].push_back({{"name", "Extra"}});
    engine::LogCapture log;
    EXPECT_FALSE(db.LoadFromJson(broken));
    EXPECT_TRUE(log.Contains("GameDatabase: Refused the game database"));
    // Still true, because it speaks of the data from the first load. On a new database a refused
    // load leaves it false.
    EXPECT_TRUE(db.IsLoaded());
    ASSERT_EQ(db.jellyfishes.size(), 2u);
    EXPECT_EQ(db.jellyfishes[0].name, "Karumoana");
}

TEST(GameDatabaseValidator, ReportsEveryFaultAtOnce) {
    Files files = SoundFixture();
    // Three faults in three different files, so checking must go on after the first one it finds.
    Jelly(files, 1)["speed"] = 3;
    Life(files, 0)["habitats"][0]["biome"] = 1;
    // Drops the cell with the left wing, leaving 8 cells and only two of the three pieces. The
    // total of 3 below shows that a recipe with the wrong number of cells counts as one fault,
    // with no second one for the missing piece.
    Recipe(files)["recipe"].erase(0);
    GameDatabase db;
    engine::LogCapture log;
    EXPECT_FALSE(db.LoadFromJson(files));
    EXPECT_TRUE(AnyLineContains(log, "speed 3"));
    EXPECT_TRUE(AnyLineContains(log, "unknown biome 1"));
    EXPECT_TRUE(AnyLineContains(log, "has 8 cells"));
    EXPECT_TRUE(log.Contains("faults: 3"));
}
