/*
 * Merges pairs of saved games with ResolveConflicts and checks the piece list it returns along
 * with the unlock lists it edits in place. Most situations are rows of a table: a Record describes
 * a saved game, a Case pairs two of them with the expected outcome, and Check builds, merges and
 * compares. The rows share one recipe database, since the recipes decide which unlocks the pieces
 * can back. Separate tests cover the debug log, merging with no usable database, and the tester
 * that reads its two records from JSON text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/GameSaving/SavedKohatoraConflictResolution.h"
#include "game/Services/GameSaving/SavedKohatoraConflictResolutionTester.h"
#include "game/Services/GameSaving/UniqueIDGenerator.h"

namespace {

using namespace Deeplume::Services::GameSaving;
using Deeplume::Kohatora::KohatoraUnlockType;
using Names = std::vector<std::string>;

// SavedKohatora takes its usage type as a plain int32_t, so the enum values are cast once here.
constexpr int32_t kLifeform = static_cast<int32_t>(KohatoraUnlockType::Lifeform);
constexpr int32_t kJellyfish = static_cast<int32_t>(KohatoraUnlockType::Jellyfish);
constexpr int32_t kAbility = static_cast<int32_t>(KohatoraUnlockType::Ability);
// Expected use date meaning "the moment of the merge".
constexpr int64_t kNow = -1;

// These strings must match the piece types in the loaded recipes. Expected results also depend on
// recipe order: left wing, right wing, head for Anahera, and feet, Sun, reptile head for Honumara.
constexpr const char* kHead = "AnaheraHead_3x1";
constexpr const char* kLeft = "AnaheraLeftWing_2x2";
constexpr const char* kRight = "RightWing_1x2";
constexpr const char* kFeet = "FeetFin_3x1";
constexpr const char* kSun = "Sun_2x2";
constexpr const char* kReptile = "ReptileHead_1x2";
constexpr const char* kCore = "MagnetCore_1x1";
constexpr const char* kRing = "MagnetRing_1x1";

// Puts the pieces at indexes 0, 2, 4 and so on, so {kCore, kRing} fills 0 and 2 and leaves 1
// empty.
KohatoraRecipe Recipe(std::string target, KohatoraUnlockType type, Names pieces) {
    KohatoraRecipe r;
    r.target = std::move(target);
    r.type = type;
    for (size_t i = 0; i < pieces.size(); ++i) r.recipe[i * 2] = {pieces[i], static_cast<int>(i * 2)};
    return r;
}

// The real recipes (three lifeforms, each piece type used once, with empty cells between pieces), plus
// a jellyfish that shares the Sun with Honumara and an ability made of two pieces of its own.
const GameDatabase& Database() {
    // Built on the first call and then shared by the tests as const. The lambda returns a value,
    // so it has to use EXPECT_TRUE: gtest's ASSERT macros only compile in functions returning
    // void. A failed load therefore gets reported while the tests carry on.
    static const GameDatabase db = [] {
        GameDatabase d;
        EXPECT_TRUE(d.LoadFromContent("database"));
        // With this recipe two unlocks can use a Sun, which raises the number of Suns a merge
        // keeps to two and lets Kirimiru compete with Honumara for a single one.
        d.kohatoraRecipes.push_back(Recipe("Kirimiru", KohatoraUnlockType::Jellyfish, {kSun}));
        d.kohatoraRecipes.push_back(Recipe("Magnet", KohatoraUnlockType::Ability, {kCore, kRing}));
        return d;
    }();
    return db;
}

SavedKohatora Unused(const char* uid, const char* type) {
    return SavedKohatora(uid, type);
}
SavedKohatora Used(const char* uid, const char* type, int32_t usage, int64_t date, const char* by) {
    return SavedKohatora(uid, type, usage, date, by);
}

// Describes a saved game without being one. Make builds a new SavedGame on every call, so the
// description still holds the starting state after a merge has changed the built copy.
struct Record {
    std::vector<SavedKohatora> pieces;
    Names lifeforms;
    Names jellyfishes;
    Names abilities;

    // The defaults let a table row leave out trailing lists, and {} stands for an empty record.
    Record(std::vector<SavedKohatora> p = {}, Names l = {}, Names j = {}, Names a = {})
        : pieces(std::move(p)), lifeforms(std::move(l)), jellyfishes(std::move(j)), abilities(std::move(a)) {}

    SavedGame Make() const {
        SavedGame g;
        g.Kohatoras = pieces;
        g.DiscoveredLifeforms = lifeforms;
        g.UnlockedJellyfishes = jellyfishes;
        for (const std::string& a : abilities) g.Abilities.emplace_back(a, 1, 0);
        return g;
    }
};

// The order of the expected pieces counts, because Check compares them by index. The four name
// lists are the state after the merge, not before it.
struct Case {
    const char* what;
    Record first, second;
    std::vector<SavedKohatora> expected;  // a UseDate of kNow: dated at the merge
    Names firstLifeforms, firstJellyfishes, secondLifeforms, secondJellyfishes;
};

// Runs one row. The merge changes a and b themselves, so the unlock lists are read from them
// afterwards.
void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    SavedGame a = c.first.Make(), b = c.second.Make();
    // Clock readings on both sides of the merge bound any date it takes from the current time,
    // which cannot be known exactly in advance.
    int64_t before = UniqueIDGenerator::UtcNowAsFileTime();
    std::vector<SavedKohatora> result =
        SavedKohatoraConflictResolution::ResolveConflicts(a, b, &Database(), false);
    int64_t after = UniqueIDGenerator::UtcNowAsFileTime();
    // A wrong size ends this row before the loop could index past the shorter list. It returns
    // from Check only, so later rows still run.
    ASSERT_EQ(result.size(), c.expected.size());
    for (size_t i = 0; i < result.size(); ++i) {
        SavedKohatora want = c.expected[i];
        // Once the date is known to lie within the bounds it is copied into the expected piece, so
        // the equality check below still covers the remaining fields.
        if (want.UseDate == kNow) {
            EXPECT_GE(result[i].UseDate, before) << i;
            EXPECT_LE(result[i].UseDate, after) << i;
            want.UseDate = result[i].UseDate;
        }
        EXPECT_EQ(result[i], want) << i << ": " << result[i].ToString();
    }
    EXPECT_EQ(a.DiscoveredLifeforms, c.firstLifeforms);
    EXPECT_EQ(a.UnlockedJellyfishes, c.firstJellyfishes);
    EXPECT_EQ(b.DiscoveredLifeforms, c.secondLifeforms);
    EXPECT_EQ(b.UnlockedJellyfishes, c.secondJellyfishes);
    EXPECT_EQ(a.Abilities, c.first.Make().Abilities) << "ability lists are never changed";
    EXPECT_EQ(b.Abilities, c.second.Make().Abilities) << "ability lists are never changed";
}

// An unlock needs its full set of pieces across both records, and its earliest use date goes to
// all of them: in the first row 30, 20 and 40 become 20. Dates also settle who is served first.
// With one Sun, Honumara at 10 beats Kirimiru at 20, so the Sun changes its user, type and date,
// Honumara joins the first record's list and Kirimiru leaves both. In the row with a zero date the
// order is Anahera (0), Magnet (the lower of 60 and 70), then Kirimiru (90).
TEST(SavedKohatoraConflictResolution, MergesPiecesAgainstTheRecipes) {
    // Pieces backing an unlock come first in the result, followed by unused ones in the order met,
    // first record before second. The surplus row shows the limits: one recipe takes a head and
    // two take a Sun, so h1, s1, h2, h3, s2, s3 shrinks to h1, s1, s2. Heru and Karuirapa stay
    // listed even though no piece names them as its user, while unlocks that lose their pieces are
    // removed. An unlock found only in the second record is copied to the first, never the other
    // way round.
    const Case cases[] = {
        {"a full set in one record backs its unlock, pieces in recipe order, empty cells skipped",
         {{Unused("s", kSun), Used("h", kHead, kLifeform, 30, "Anahera"),
           Used("l", kLeft, kLifeform, 20, "Anahera"), Used("r", kRight, kLifeform, 40, "Anahera")},
          {"Heru", "Anahera"}},
         {{Unused("f", kFeet)}},
         {Used("l", kLeft, kLifeform, 20, "Anahera"), Used("r", kRight, kLifeform, 20, "Anahera"),
          Used("h", kHead, kLifeform, 20, "Anahera"), Unused("s", kSun), Unused("f", kFeet)},
         {"Heru", "Anahera"},
         {},
         {},
         {}},
        {"an unlock only the second record holds is added to the first",
         {{}, {"Heru"}},
         {{Used("l", kLeft, kLifeform, 7, "Anahera"), Used("r", kRight, kLifeform, 7, "Anahera"),
           Used("h", kHead, kLifeform, 7, "Anahera"), Used("s", kSun, kJellyfish, 9, "Kirimiru")},
          {"Anahera"},
          {"Kirimiru"}},
         {Used("l", kLeft, kLifeform, 7, "Anahera"), Used("r", kRight, kLifeform, 7, "Anahera"),
          Used("h", kHead, kLifeform, 7, "Anahera"), Used("s", kSun, kJellyfish, 9, "Kirimiru")},
         {"Heru", "Anahera"},
         {"Kirimiru"},
         {"Anahera"},
         {"Kirimiru"}},
        {"the same UID in both is kept once, its use read from the first record's copy",
         {{Used("h", kHead, kLifeform, 50, "Anahera"), Used("l", kLeft, kLifeform, 50, "Anahera"),
           Used("r", kRight, kLifeform, 50, "Anahera")},
          {"Anahera"}},
         {{Used("h", kHead, kLifeform, 5, "Anahera"), Unused("r", kRight)}},
         {Used("l", kLeft, kLifeform, 50, "Anahera"), Used("r", kRight, kLifeform, 50, "Anahera"),
          Used("h", kHead, kLifeform, 50, "Anahera")},
         {"Anahera"},
         {},
         {},
         {}},
        {"types and targets no recipe knows are dropped, with their unlocks, from their own record",
         {{Used("old", "OldFin_1x1", kLifeform, 3, "Oldfish"), Used("h", kHead, kLifeform, 3, "Ghost")},
          {"Heru", "Oldfish", "Ghost"},
          {"Karuirapa"}},
         {{Used("crown", "OldCrown_1x1", kJellyfish, 3, "Oldjelly")}, {"Oldfish"}, {"Oldjelly", "Karuirapa"}},
         {Unused("h", kHead)},
         {"Heru"},
         {"Karuirapa"},
         {"Oldfish"},
         {"Karuirapa"}},
        {"two of three pieces: the unlock leaves both records, the pieces stay unused",
         {{Unused("s", kSun)}, {"Anahera", "Heru"}},
         {{Used("h", kHead, kLifeform, 8, "Anahera"), Used("l", kLeft, kLifeform, 8, "Anahera")},
          {"Anahera"}},
         {Unused("s", kSun), Unused("h", kHead), Unused("l", kLeft)},
         {"Heru"},
         {},
         {},
         {}},
        {"pieces over what all recipes can use are dropped, the last met first",
         {{Unused("h1", kHead), Unused("s1", kSun), Unused("h2", kHead)}},
         {{Unused("h3", kHead), Unused("s2", kSun), Unused("s3", kSun)}},
         {Unused("h1", kHead), Unused("s1", kSun), Unused("s2", kSun)},
         {},
         {},
         {},
         {}},
        {"two unlocks wanting the only Sun: the earlier one gets it, whatever the list order",
         {{Used("s", kSun, kJellyfish, 20, "Kirimiru"), Used("f", kFeet, kLifeform, 10, "Honumara"),
           Used("r", kReptile, kLifeform, 10, "Honumara")},
          {},
          {"Kirimiru"}},
         {{Unused("x", kCore)}, {}, {"Kirimiru"}},
         {Used("f", kFeet, kLifeform, 10, "Honumara"), Used("s", kSun, kLifeform, 10, "Honumara"),
          Used("r", kReptile, kLifeform, 10, "Honumara"), Unused("x", kCore)},
         {"Honumara"},
         {},
         {},
         {}},
        {"two unlocks of equal date: the one listed first wins",
         {{Used("s", kSun, kJellyfish, 10, "Kirimiru"), Used("f", kFeet, kLifeform, 10, "Honumara"),
           Used("r", kReptile, kLifeform, 10, "Honumara")},
          {"Honumara"},
          {"Kirimiru"}},
         {{Unused("x", kCore)}, {"Honumara"}},
         {Used("s", kSun, kJellyfish, 10, "Kirimiru"), Unused("f", kFeet), Unused("r", kReptile),
          Unused("x", kCore)},
         {},
         {"Kirimiru"},
         {},
         {}},
        {"the earliest use of an unlock's pieces dates it; a date of 0 sorts first and becomes the merge's "
         "moment",
         {{Used("l", kLeft, kLifeform, 0, "Anahera"), Used("r", kRight, kLifeform, 0, "Anahera"),
           Used("h", kHead, kLifeform, 0, "Anahera"), Used("s", kSun, kJellyfish, 90, "Kirimiru")}},
         {{Used("x", kCore, kAbility, 60, "Magnet"), Used("y", kRing, kAbility, 70, "Magnet")}},
         {Used("l", kLeft, kLifeform, kNow, "Anahera"), Used("r", kRight, kLifeform, kNow, "Anahera"),
          Used("h", kHead, kLifeform, kNow, "Anahera"), Used("x", kCore, kAbility, 60, "Magnet"),
          Used("y", kRing, kAbility, 60, "Magnet"), Used("s", kSun, kJellyfish, 90, "Kirimiru")},
         {"Anahera"},
         {"Kirimiru"},
         {},
         {}},
        {"an ability unlock that cannot be backed changes no ability list; its piece stays unused",
         {{}, {}, {}, {"Magnet"}},
         {{Used("x", kCore, kAbility, 60, "Magnet")}, {}, {}, {"Magnet"}},
         {Unused("x", kCore)},
         {},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) Check(c);
}

// One merge produces both outcomes: Anahera has just its head and is refused, while Honumara has
// all three pieces. The final argument, false in the other direct calls, asks for the log lines.
TEST(SavedKohatoraConflictResolution, DebugLinesNameEachUnlockDecision) {
    SavedGame a, b;
    b.Kohatoras = {Used("h", kHead, kLifeform, 5, "Anahera"), Used("f", kFeet, kLifeform, 6, "Honumara"),
                   Used("s", kSun, kLifeform, 6, "Honumara"), Used("r", kReptile, kLifeform, 6, "Honumara")};
    engine::LogCapture log;
    SavedKohatoraConflictResolution::ResolveConflicts(a, b, &Database(), true);
    EXPECT_TRUE(
        log.Contains("SavedKohatoraConflictResolution: Couldn't unlock Anahera, not enough pieces. "
                     "Solving by removing this unlock from the save game."));
    EXPECT_TRUE(log.Contains("SavedKohatoraConflictResolution: Unlocking Honumara in saved game."));
}

TEST(SavedKohatoraConflictResolution, WithoutADatabaseEveryPieceIsKeptOnceAndNoUnlockTouched) {
    // Nothing can be checked, and dropping pieces on a guess would lose the player's progress.
    SavedGame a, b;
    a.Kohatoras = {Used("h", kHead, kLifeform, 5, "Anahera")};
    a.DiscoveredLifeforms = {"Anahera"};
    b.Kohatoras = {Unused("h", kHead), Unused("z", "Unknown_1x1")};
    const GameDatabase unloaded;
    // A null database and one with nothing loaded must behave alike. The cast gives both list
    // entries the same pointer type, without which the loop's element type could not be deduced.
    for (const GameDatabase* db : {static_cast<const GameDatabase*>(nullptr), &unloaded}) {
        // Fresh copies for each pass, so that a change made in the first cannot affect the second.
        SavedGame first = a, second = b;
        std::vector<SavedKohatora> result =
            SavedKohatoraConflictResolution::ResolveConflicts(first, second, db, false);
        // The head appears in both records and keeps the first one's use by Anahera. The piece of
        // unknown type survives too, unlike in a merge with recipes.
        EXPECT_EQ(result, (std::vector<SavedKohatora>{a.Kohatoras[0], b.Kohatoras[1]}));
        EXPECT_EQ(first.DiscoveredLifeforms, a.DiscoveredLifeforms);
    }
}

}  // namespace

// The first record brings only Heru and the second a complete Anahera set without listing the
// unlock, so Anahera in the log line must come from the merge.
TEST(SavedKohatoraConflictResolutionTester, LogsEachSolvedPieceAndTheUnlockedLifeforms) {
    SavedKohatoraConflictResolutionTester tester;
    tester.firstSavedGame = R"({"DiscoveredLifeforms":["Heru"]})";
    tester.secondSavedGame =
        R"({"Kohatoras":[{"UID":"l","Type":"AnaheraLeftWing_2x2","UsageType":112090605,"UseDate":4,"UsedBy":"Anahera"},)"
        R"({"UID":"r","Type":"RightWing_1x2","UsageType":112090605,"UseDate":4,"UsedBy":"Anahera"},)"
        R"({"UID":"h","Type":"AnaheraHead_3x1","UsageType":112090605,"UseDate":4,"UsedBy":"Anahera"}]})";
    engine::LogCapture log;
    tester.TestConflictResolution();
    EXPECT_TRUE(
        log.Contains("Solved Kohatora UID: r, type: RightWing_1x2, usage type: 112090605, used by: Anahera, "
                     "use date 4."));
    EXPECT_TRUE(log.Contains("Unlocked lifeforms: Heru, Anahera"));

    // Text that is not JSON must end in a log message. The capture still holds the first run's
    // lines, so the check looks for one that run had no cause to write.
    tester.secondSavedGame = "not a record";
    tester.TestConflictResolution();
    EXPECT_TRUE(log.Contains("SavedKohatoraConflictResolutionTester: a saved game cannot be read"));
}
