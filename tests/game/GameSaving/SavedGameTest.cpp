/*
 * Fixes the text format and the merge rules of SavedGame. Texts pass through FromJson, which
 * returns a record with a list of issues for values left out and a list of repairs for values
 * corrected, or an error and no record when the text is refused. ToJson is held to an exact layout
 * by texts written out by hand. Other tests build records in memory and check which calls report a
 * change, how pieces are found by identifier and how Append joins two records without lowering
 * progress. The constructor test opens a preferences store of its own, because it takes its
 * version from there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Services/GameSaving/SavedGame.h"

namespace Deeplume::Services::GameSaving {
// The same definition stands in the GameSaver tests. Being inline, both can be linked into one
// test program.
inline void PrintTo(const SavedGame& g, std::ostream* os) {
    *os << g.ToJson();
}
}  // namespace Deeplume::Services::GameSaving

namespace {

using namespace Deeplume::Services::GameSaving;

// A new record has one usable ability slot, not zero, which matters for IsEmpty. Adjacent literals
// join without a separator, so each piece carries its own commas.
constexpr const char* kEmptyRecord =
    R"({"Version":0,"Highscore":0,"UnlockedJellyfishes":[],"Abilities":[],"UsableAbilitySlots":1,"Kohatoras":[],)"
    R"("DiscoveredLifeforms":[],"Alterations":[],"Tutorials":[],"Other":[]})";

// A record as the original form of the format writes it, typed out by hand from its layout.
constexpr const char* kFullRecord =
    R"({"Version":120,"Highscore":4321,"UnlockedJellyfishes":["Karuirapa","Kirimiru"],)"
    R"("Abilities":[{"Name":"Magnet","Level":3,"Symbionts":0},{"Name":"Stun","Level":2,"Symbionts":1}],)"
    R"("UsableAbilitySlots":3,"Kohatoras":[)"
    R"({"UID":"AnaheraHead_3x1_133497293771234567_42","Type":"AnaheraHead_3x1","UsageType":112090605,)"
    R"("UseDate":133497293779876543,"UsedBy":"Anahera"},)"
    R"({"UID":"Sun_2x2_133497293770000001_9998","Type":"Sun_2x2","UsageType":0,"UseDate":0,"UsedBy":""}],)"
    R"("DiscoveredLifeforms":["Heru","Anahera"],"Alterations":["A1"],"Tutorials":["Intro","HideInAnemone"],)"
    R"("Other":["x"]})";

// For texts that must be read without anything left out. On refusal it reports the error and
// returns an empty record, so the calling test goes on instead of throwing.
SavedGame Read(std::string_view text) {
    SavedGameReadResult r = SavedGame::FromJson(text);
    EXPECT_TRUE(r.record.has_value()) << r.error;
    EXPECT_TRUE(r.issues.empty());
    return r.record.value_or(SavedGame());
}

TEST(SavedGameJson, EmptyRecordWritesTheTenKeysInOrder) {
    // Compared as text, so the order of the keys and the absence of spaces are fixed as well as
    // the values.
    EXPECT_EQ(SavedGame().ToJson(), kEmptyRecord);
}

TEST(SavedGameJson, OriginalRecordReadsFieldByFieldAndWritesBackByteForByte) {
    SavedGame g = Read(kFullRecord);
    EXPECT_EQ(g.Version, 120);
    EXPECT_EQ(g.Highscore, 4321);
    EXPECT_EQ(g.UnlockedJellyfishes, (std::vector<std::string>{"Karuirapa", "Kirimiru"}));
    ASSERT_EQ(g.Abilities.size(), 2u);
    EXPECT_EQ(g.Abilities[0], SavedAbility("Magnet", 3, 0));
    EXPECT_EQ(g.Abilities[1], SavedAbility("Stun", 2, 1));
    EXPECT_EQ(g.UsableAbilitySlots, 3);
    ASSERT_EQ(g.Kohatoras.size(), 2u);
    // The use date is above 2 to the power of 53, where a double can no longer hold every integer.
    // This comparison fails if the number passes through floating point on the way in.
    EXPECT_EQ(g.Kohatoras[0], SavedKohatora("AnaheraHead_3x1_133497293771234567_42", "AnaheraHead_3x1",
                                            112090605, 133497293779876543LL, "Anahera"));
    EXPECT_EQ(g.Kohatoras[1], SavedKohatora("Sun_2x2_133497293770000001_9998", "Sun_2x2"));
    EXPECT_EQ(g.DiscoveredLifeforms, (std::vector<std::string>{"Heru", "Anahera"}));
    EXPECT_EQ(g.Alterations, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(g.Tutorials, (std::vector<std::string>{"Intro", "HideInAnemone"}));
    EXPECT_EQ(g.Other, (std::vector<std::string>{"x"}));
    // Reading and writing again gives the same bytes, so a stored record is not altered by being
    // loaded.
    EXPECT_EQ(g.ToJson(), kFullRecord);
    EXPECT_EQ(Read(kEmptyRecord), SavedGame());
}

// Builds the record without the reader, so an error that reading and writing had in common would
// still show against the hand-written text.
TEST(SavedGameJson, BuiltRecordWritesTheOriginalForm) {
    SavedGame g;
    g.Version = 120;
    g.Highscore = 4321;
    g.UnlockedJellyfishes = {"Karuirapa", "Kirimiru"};
    g.Abilities = {SavedAbility("Magnet", 3, 0), SavedAbility("Stun", 2, 1)};
    g.UsableAbilitySlots = 3;
    g.Kohatoras = {SavedKohatora("AnaheraHead_3x1_133497293771234567_42", "AnaheraHead_3x1", 112090605,
                                 133497293779876543LL, "Anahera"),
                   SavedKohatora("Sun_2x2_133497293770000001_9998", "Sun_2x2")};
    g.DiscoveredLifeforms = {"Heru", "Anahera"};
    g.Alterations = {"A1"};
    g.Tutorials = {"Intro", "HideInAnemone"};
    g.Other = {"x"};
    EXPECT_EQ(g.ToJson(), kFullRecord);
}

struct ReadCase {
    const char* label;
    std::string text;
    // Makes to an empty record just the changes the text should cause; a value that was left out
    // keeps its default.
    std::function<void(SavedGame&)> expect;  // applied to the empty record
    // Values left out because of their kind or range. 4294967296 and -2147483649 do not fit 32
    // bits and count as two issues, and neither is cut down to fit. A missing key, or a null in
    // place of a whole field, is no issue, but a null inside a list is one.
    size_t issues = 0;
    // Values that were readable but corrected. A Highscore of -5 becomes 0 and seven slots become
    // 3, which makes two repairs.
    size_t repairs = 0;
};

TEST(SavedGameJson, ReadsStoredTexts) {
    const std::vector<ReadCase> cases = {
        {"missing keys keep the empty record's values", R"({"Highscore":5})",
         [](SavedGame& g) { g.Highscore = 5; }},
        {"unknown keys are ignored",
         R"({"Version":1,"Coins":99,"Abilities":[{"Name":"Magnet","Level":2,"Symbionts":0,"Colour":"red"}]})",
         [](SavedGame& g) {
             g.Version = 1;
             g.Abilities = {SavedAbility("Magnet", 2, 0)};
         }},
        {"nulls read as missing",
         R"({"UnlockedJellyfishes":null,"Highscore":null,"Kohatoras":[null,{"UID":"a"}]})",
         [](SavedGame& g) { g.Kohatoras = {SavedKohatora("a", "")}; }, 1},
        {"exact 64-bit use date",
         R"({"Kohatoras":[{"UID":"a","Type":"t","UsageType":110051212,"UseDate":9223372036854775807,"UsedBy":"J"}]})",
         [](SavedGame& g) { g.Kohatoras = {SavedKohatora("a", "t", 110051212, INT64_MAX, "J")}; }},
        {"wrong kinds are left out",
         R"({"Highscore":"12","Abilities":{"Name":"Magnet"},"Kohatoras":[{"UID":"a","UseDate":1.335e17}],"Other":[1]})",
         [](SavedGame& g) { g.Kohatoras = {SavedKohatora("a", "")}; }, 4},
        {"numbers out of range", R"({"Highscore":4294967296,"UsableAbilitySlots":-2147483649})",
         [](SavedGame&) {}, 2},
        {"negative highscore and too many slots", R"({"Highscore":-5,"UsableAbilitySlots":7})",
         [](SavedGame& g) { g.UsableAbilitySlots = 3; }, 0, 2},
        {"negative slots", R"({"UsableAbilitySlots":-1})", [](SavedGame& g) { g.UsableAbilitySlots = 0; }, 0,
         1},
        {"empty and repeated names",
         R"({"UnlockedJellyfishes":["Kirimiru","","Kirimiru"],"DiscoveredLifeforms":["Heru","Heru"],)"
         R"("Tutorials":["","Intro"],"Alterations":["",""],"Other":["o","o"]})",
         [](SavedGame& g) {
             // The four repairs are the empty and the repeated Kirimiru entries, the second Heru
             // and the empty tutorial name.
             g.UnlockedJellyfishes = {"Kirimiru"};
             g.DiscoveredLifeforms = {"Heru"};
             g.Tutorials = {"Intro"};
             g.Alterations = {"", ""};  // never read by the game: kept as stored
             g.Other = {"o", "o"};
         },
         0, 4},
        {"repeated abilities keep their best",
         R"({"Abilities":[{"Name":"Magnet","Level":3,"Symbionts":0},{"Name":""},)"
         R"({"Name":"Magnet","Level":2,"Symbionts":2},{"Name":"Stun","Level":2}]})",
         [](SavedGame& g) {
             // Level and symbionts are merged separately: 3 with 0 and 2 with 2 give 3 with 2.
             // That is one repair, and the entry without a name is the other.
             g.Abilities = {SavedAbility("Magnet", 3, 2), SavedAbility("Stun", 2, 0)};
         },
         0, 2},
        {"repeated pieces keep the first",
         R"({"Kohatoras":[{"UID":"a","Type":"t","UsageType":110051212,"UseDate":5,"UsedBy":"J"},)"
         R"({"UID":"b","Type":"u"},{"UID":"a","Type":"t"}]})",
         [](SavedGame& g) {
             // The first piece under an identifier stays, here the one with its use recorded, and
             // the later one is dropped.
             g.Kohatoras = {SavedKohatora("a", "t", 110051212, 5, "J"), SavedKohatora("b", "u")};
         },
         0, 1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        SavedGame expected;
        c.expect(expected);
        SavedGameReadResult r = SavedGame::FromJson(c.text);
        // Fatal on failure, since the next line dereferences the optional.
        ASSERT_TRUE(r.record.has_value()) << r.error;
        EXPECT_EQ(*r.record, expected);
        EXPECT_EQ(r.issues.size(), c.issues);
        EXPECT_EQ(r.repairs.size(), c.repairs);
    }
}

// Pieces without an identifier get one made from what they are and their rank among identical pieces.
TEST(SavedGameJson, PieceWithoutIdentifierGetsOneDerivedFromItsContent) {
    const char* used =
        R"({"Type":"Sun_2x2","UsageType":112090605,"UseDate":133497293771234567,"UsedBy":"Honumara"})";
    auto read = [](const std::string& pieces) {
        SavedGameReadResult r = SavedGame::FromJson(R"({"Kohatoras":[)" + pieces + "]}");
        EXPECT_TRUE(r.record);
        return r.record ? *r.record : SavedGame();
    };
    SavedGame twoAlike = read(R"({"UID":"","Type":"Sun_2x2"},{"Type":"Sun_2x2"})");
    ASSERT_EQ(twoAlike.Kohatoras.size(), 2u);
    // The middle part is the use date, which is 0 for a piece that has not been used.
    EXPECT_THAT(twoAlike.Kohatoras[0].UID, ::testing::MatchesRegex("Sun_2x2_0_[0-9]+"));
    // The two pieces have the same content, so their rank has to make the difference. Equal
    // identifiers would cause one of them to be dropped as a repeat.
    EXPECT_NE(twoAlike.Kohatoras[0].UID, twoAlike.Kohatoras[1].UID) << "two identical pieces stay two";
    EXPECT_NE(twoAlike.GetSavedKohatora(twoAlike.Kohatoras[1].UID), nullptr);

    SavedGame usedOne = read(used);
    EXPECT_EQ(usedOne.Kohatoras[0].UID.rfind("Sun_2x2_133497293771234567_", 0), 0u);
    // Cuts off the known type and date, leaving the number at the end.
    int number =
        std::stoi(usedOne.Kohatoras[0].UID.substr(std::string("Sun_2x2_133497293771234567_").size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 9998);

    // The same pieces read from the local copy and from a cloud copy, among other pieces: merged once.
    SavedGame local = read(std::string(R"({"UID":"x","Type":"Sun_2x2"},{"Type":"Sun_2x2"},)") + used);
    SavedGame cloud = read(std::string(used) + R"(,{"Type":"Sun_2x2"},{"Type":"Sun_2x2"})");
    // The unused piece stands second in both lists and the used one third here but first there.
    // Their identifiers agree anyway, because the rank counts identical pieces and not the
    // position in the list.
    EXPECT_EQ(local.Kohatoras[1].UID, cloud.Kohatoras[1].UID);
    EXPECT_EQ(local.Kohatoras[2].UID, cloud.Kohatoras[0].UID);
    // Three local pieces meet three from the cloud. Two match by identifier, and the second unused
    // one is added, which makes four.
    local.Append(cloud, nullptr, false);
    EXPECT_EQ(local.Kohatoras.size(), 4u) << "x, the two unused pieces and the used one";

    // An identifier another piece already holds is never given twice.
    SavedGame clash =
        read(R"({"UID":")" + twoAlike.Kohatoras[0].UID + R"(","Type":"Other"},{"Type":"Sun_2x2"})");
    // The first piece was given the very identifier that the unnamed one would get, so another has
    // to be found for the second.
    EXPECT_NE(clash.Kohatoras[1].UID, clash.Kohatoras[0].UID);
}

TEST(SavedGameJson, RefusesWhatIsNotOneRecord) {
    // The record is valid and the padding is white space, so this text is refused for its length.
    std::string oversize = std::string(kEmptyRecord) + std::string(SavedGame::kMaxTextLength, ' ');
    // Besides empty and cut-off text, a complete record followed by anything but white space is
    // refused, as is valid JSON that is not an object.
    for (const std::string& text :
         {std::string(""), std::string("{\"Version\":1"), std::string(kEmptyRecord) + "garbage",
          std::string(kEmptyRecord) + "}", std::string("[]"), std::string("null"), oversize}) {
        // Shortened so that a failure does not print the whole oversize text.
        SCOPED_TRACE(text.substr(0, 60));
        SavedGameReadResult r = SavedGame::FromJson(text);
        EXPECT_FALSE(r.record.has_value());
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(SavedGame, IsEmpty) {
    // value() throws if the text is refused, so a mistake in a row cannot pass as an empty record.
    auto fromText = [](const char* text) { return SavedGame::FromJson(text).record.value(); };
    struct Case {
        const char* label;
        SavedGame g;
        // Expected from IsEmpty(true), which leaves the highscore and the tutorials out of
        // account.
        bool ignoringSecondary;
        // Expected from IsEmpty(false), where a highscore or a tutorial is enough to make the
        // record not empty.
        bool counting;
    };
    SavedGame withTutorialOnly = fromText(R"({"UsableAbilitySlots":0,"Tutorials":["Intro"]})");
    // The default record is not empty because of its one slot. The other rows set the slots to 0
    // so that the entry they name decides.
    const std::vector<Case> cases = {
        {"empty record has one slot", SavedGame(), false, false},
        {"no slots and nothing else", fromText(R"({"UsableAbilitySlots":0})"), true, true},
        {"only a highscore", fromText(R"({"UsableAbilitySlots":0,"Highscore":5})"), true, false},
        {"only a tutorial", withTutorialOnly, true, false},
        {"an alteration", fromText(R"({"UsableAbilitySlots":0,"Alterations":["a"]})"), false, false},
        {"a lifeform", fromText(R"({"UsableAbilitySlots":0,"DiscoveredLifeforms":["Heru"]})"), false, false},
        {"a piece", fromText(R"({"UsableAbilitySlots":0,"Kohatoras":[{"UID":"a"}]})"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.g.IsEmpty(true), c.ignoringSecondary);
        EXPECT_EQ(c.g.IsEmpty(false), c.counting);
    }
}

// The result of each adder tells whether the record changed, so repeats and empty names give false
// and leave the lists alone.
TEST(SavedGame, TextAddersRefuseRepeatsAndEmptyNames) {
    SavedGame g;
    EXPECT_TRUE(g.SaveUnlockedJellyfish("Kirimiru"));
    EXPECT_FALSE(g.SaveUnlockedJellyfish("Kirimiru"));
    EXPECT_FALSE(g.SaveUnlockedJellyfish(""));
    EXPECT_TRUE(g.SaveDiscoveredLifeform("Heru"));
    EXPECT_FALSE(g.SaveDiscoveredLifeform("Heru"));
    EXPECT_TRUE(g.IsLifeformDiscovered("Heru"));
    EXPECT_FALSE(g.IsLifeformDiscovered("Kotiri"));
    EXPECT_TRUE(g.SaveTutorial("Intro"));
    EXPECT_FALSE(g.SaveTutorial("Intro"));
    // Zero equals the starting score, and a score has to be higher to count.
    EXPECT_FALSE(g.SaveHighscore(0));
    EXPECT_TRUE(g.SaveHighscore(3));
    EXPECT_FALSE(g.SaveHighscore(2));
    EXPECT_EQ(g.Highscore, 3);
    EXPECT_EQ(g.UnlockedJellyfishes.size() + g.DiscoveredLifeforms.size() + g.Tutorials.size(), 3u);
}

TEST(SavedGame, SaveAbilityRaisesLevelAndSymbiontsSeparately) {
    SavedGame g;
    EXPECT_FALSE(g.IsAbilityUnlocked("Magnet"));
    EXPECT_TRUE(g.SaveAbility("Magnet", 3, 0));
    EXPECT_TRUE(g.IsAbilityUnlocked("Magnet"));
    EXPECT_FALSE(g.SaveAbility("Magnet", 2, 0)) << "nothing raised";
    // The level of 2 is below the stored 3 and is ignored, while the symbiont count rises from 0
    // to 1. One rise is enough for true, and the entry ends at level 3 with 1.
    EXPECT_TRUE(g.SaveAbility("Magnet", 2, 1));
    EXPECT_EQ(g.Abilities, (std::vector<SavedAbility>{SavedAbility("Magnet", 3, 1)}));
    EXPECT_FALSE(g.SaveAbility("", 2, 0));
    // Entries put in the list directly are still found.
    g.Abilities.emplace_back("Stun", 2, 0);
    EXPECT_TRUE(g.IsAbilityUnlocked("Stun"));
    EXPECT_FALSE(g.SaveAbility("Stun", 2, 0));
    EXPECT_EQ(g.Abilities.size(), 2u);
}

TEST(SavedGame, PieceIdentifiersAndUse) {
    SavedGame g;
    // An identifier is made of the type, a file time and a number, joined by underscores.
    const std::regex uidRule(R"(AnaheraHead_3x1_(\d+)_(\d+))");
    std::string uid = g.SaveNewKohatora("AnaheraHead_3x1");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(uid, m, uidRule)) << uid;
    int64_t fileTime = std::stoll(m[1]);
    // File times count steps of 100 nanoseconds from the start of 1601, so this bound falls in
    // 2022.
    EXPECT_GT(fileTime, 133000000000000000LL) << "a UTC file time of this century";
    int n = std::stoi(m[2]);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9998);
    ASSERT_NE(g.GetSavedKohatora(uid), nullptr);
    EXPECT_EQ(g.GetSavedKohatora(uid)->UsageType, 0);
    EXPECT_EQ(g.GetSavedKohatora("nope"), nullptr);

    {
        engine::LogCapture log;
        // A usage type of 0 or an empty user is turned down without a log line. An unknown
        // identifier is logged, so the empty log is checked before that call.
        EXPECT_FALSE(g.SaveKohatoraUsage(uid, 0, "Anahera"));
        EXPECT_FALSE(g.SaveKohatoraUsage(uid, 112090605, ""));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(g.SaveKohatoraUsage("nope", 112090605, "Anahera"));
        EXPECT_TRUE(
            log.Contains("SavedGame couldn't find the Kohatora piece UID nope. Cannot assign usage type "
                         "112090605 nor usage by "
                         "Anahera"));
    }
    EXPECT_TRUE(g.SaveKohatoraUsage(uid, 112090605, "Anahera"));
    // Points into the record's list, so it is read before any more pieces are added below.
    const SavedKohatora* piece = g.GetSavedKohatora(uid);
    EXPECT_EQ(piece->UsedBy, "Anahera");
    // The use is stamped after the piece was made, so its date cannot be earlier than the time in
    // the identifier.
    EXPECT_GE(piece->UseDate, fileTime);
    EXPECT_EQ(piece->ToString(),
              "UID=" + uid + " | type=AnaheraHead_3x1 | usageType=112090605 | usedBy=Anahera, useDate=" +
                  std::to_string(piece->UseDate));
    {
        engine::LogCapture log;
        // A copy, because the pointer would show a changed piece and the comparison would then
        // prove nothing.
        SavedKohatora first = *piece;
        // Repeating the same use is silent, while a different use of the same piece is logged.
        // Both return false and keep the first use.
        EXPECT_FALSE(g.SaveKohatoraUsage(uid, 112090605, "Anahera")) << "already used so";
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(g.SaveKohatoraUsage(uid, 110051212, "Kirimiru")) << "a second use is refused";
        EXPECT_TRUE(log.Contains("SavedGame: the Kohatora piece UID " + uid +
                                 " is already used by Anahera; it cannot be used by Kirimiru too."));
        EXPECT_EQ(*g.GetSavedKohatora(uid), first) << "the first use is kept";
    }
    // The user and the date are left out of the text for an unused piece.
    EXPECT_EQ(SavedKohatora("u", "t").ToString(), "UID=u | type=t | usageType=0");

    std::string used = g.SaveNewKohatoraWithUsage("Sun_2x2", 110051212, "Kirimiru");
    EXPECT_EQ(g.GetSavedKohatora(used)->UsedBy, "Kirimiru");
    EXPECT_GT(g.GetSavedKohatora(used)->UseDate, 0);

    // Many pieces made in the same instant never share an identifier.
    std::set<std::string> uids;
    // The set drops repeats, so a size of 3000 shows that all the identifiers differ.
    for (int i = 0; i < 3000; ++i) uids.insert(g.SaveNewKohatora("Sun_2x2"));
    EXPECT_EQ(uids.size(), 3000u);
    // The 3000 pieces of the loop and the two made before it.
    EXPECT_EQ(g.Kohatoras.size(), 3002u);
}

TEST(SavedGame, PieceLookupFollowsChangesMadeBehindItsBack) {
    SavedGame g;
    std::string first = g.SaveNewKohatora("A_1x1");
    // The list is public, and inserting at the front moves the first piece from position 0 to 1. A
    // lookup that trusted a remembered position would now return the piece named direct.
    g.Kohatoras.insert(g.Kohatoras.begin(), SavedKohatora("direct", "B_1x1"));
    ASSERT_NE(g.GetSavedKohatora(first), nullptr);
    EXPECT_EQ(g.GetSavedKohatora(first)->Type, "A_1x1");
    EXPECT_EQ(g.GetSavedKohatora("direct")->Type, "B_1x1");
    // Removes the first piece, now at position 1. Its identifier must no longer be found, even
    // though it was looked up a moment ago.
    g.Kohatoras.erase(g.Kohatoras.begin() + 1);
    EXPECT_EQ(g.GetSavedKohatora(first), nullptr);
}

TEST(SavedGame, FullConstructorTakesTheStoredVersion) {
    char tmpl[] = "/tmp/savedgame-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    engine::PlayerPrefs::Open(tmpl);
    engine::Application::SetVersion("1.3.0");
    engine::PlayerPrefs::SetInt("SaveGameVersion", 125);
    // The record takes the lower of the stored version and the app's own: 125 against 130 gives
    // 125, and 99999 below gives 130.
    EXPECT_EQ(SavedGame(0, {}, {}, {}, 1, {}, {}).Version, 125);
    // A newer app ran here before: this app's record still carries this app's version.
    engine::PlayerPrefs::SetInt("SaveGameVersion", 99999);
    std::vector<std::string> lifeforms = {"Heru"};
    SavedGame g(10, {"Kirimiru"}, {SavedKohatora("u", "t")}, {SavedAbility("Magnet", 2, 0)}, 3, lifeforms,
                {"Intro"});
    EXPECT_EQ(g.Version, 130);
    EXPECT_EQ(g.Highscore, 10);
    EXPECT_EQ(g.UsableAbilitySlots, 3);
    EXPECT_EQ(g.DiscoveredLifeforms, lifeforms);
    // The constructor has no argument for alterations, so they start empty.
    EXPECT_TRUE(g.Alterations.empty());
    EXPECT_TRUE(g.IsAbilityUnlocked("Magnet"));
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(tmpl);
    // The preference has been deleted and the store closed, so the version falls back to 0.
    EXPECT_EQ(SavedGame(0, {}, {}, {}, 1, {}, {}).Version, 0) << "no stored version";
}

TEST(SavedGameAppend, MergesProgressAndReportsChanges) {
    SavedGame mine = Read(kFullRecord);
    SavedGame nothingNew = mine;
    // Everything in this copy is now equal to or behind mine, so merging it must change nothing
    // and return false.
    nothingNew.Kohatoras.clear();
    nothingNew.Version = 100;
    nothingNew.Highscore = 1;
    nothingNew.UsableAbilitySlots = 1;
    SavedGame before = mine;
    EXPECT_FALSE(mine.Append(nothingNew, nullptr, false));
    EXPECT_EQ(mine, before);
    // The lookup has to work after a merge that added nothing.
    ASSERT_NE(mine.GetSavedKohatora("Sun_2x2_133497293770000001_9998"), nullptr) << "the index is untouched";

    SavedGame theirs;
    theirs.Version = 130;
    theirs.Highscore = 5000;
    theirs.UsableAbilitySlots = 2;
    theirs.UnlockedJellyfishes = {"Kirimiru", "Rimakopi"};
    theirs.Abilities = {SavedAbility("Magnet", 4, 0), SavedAbility("Antidote", 2, 0)};
    theirs.DiscoveredLifeforms = {"Kotiri"};
    theirs.Tutorials = {"Intro", "Abilities"};
    theirs.Other = {"Never merged"};
    // One piece that both records hold and one that is new, so the list should grow from two to
    // three.
    theirs.Kohatoras = {SavedKohatora("Sun_2x2_133497293770000001_9998", "Sun_2x2"),
                        SavedKohatora("new", "Sun_2x2")};
    SavedGame theirsBefore = theirs;
    EXPECT_TRUE(mine.Append(theirs, nullptr, false));
    EXPECT_EQ(mine.Version, 130);
    EXPECT_EQ(mine.Highscore, 5000);
    EXPECT_EQ(mine.UsableAbilitySlots, 3) << "never lowered";
    EXPECT_EQ(mine.UnlockedJellyfishes, (std::vector<std::string>{"Karuirapa", "Kirimiru", "Rimakopi"}));
    // Magnet rises from 3 to the other record's 4, Stun keeps its symbiont, and the new ability
    // goes to the end. The order of the existing entries is kept.
    EXPECT_EQ(mine.Abilities,
              (std::vector<SavedAbility>{SavedAbility("Magnet", 4, 0), SavedAbility("Stun", 2, 1),
                                         SavedAbility("Antidote", 2, 0)}));
    EXPECT_EQ(mine.DiscoveredLifeforms, (std::vector<std::string>{"Heru", "Anahera", "Kotiri"}));
    EXPECT_EQ(mine.Tutorials, (std::vector<std::string>{"Intro", "HideInAnemone", "Abilities"}))
        << "a finished tutorial stays finished";
    // Entries under Other are not carried across by a merge.
    EXPECT_EQ(mine.Other, before.Other);
    // Both records' pieces are kept once each; lookups see the new list.
    ASSERT_EQ(mine.Kohatoras.size(), 3u);
    EXPECT_EQ(mine.Kohatoras[0].UsedBy, "Anahera");
    ASSERT_NE(mine.GetSavedKohatora("new"), nullptr);
    // The appended record is left as it was.
    EXPECT_EQ(theirs, theirsBefore);

    // Source and target are the same object here, so the merge must not add to a list while it
    // walks through it.
    EXPECT_FALSE(mine.Append(mine, nullptr, false)) << "a record merged into itself adds nothing";
}

TEST(SavedGameAppend, DebugLinesShowBothRecords) {
    SavedGame mine;
    SavedGame theirs;
    theirs.Kohatoras = {SavedKohatora("u", "t")};
    engine::LogCapture log;
    // The last argument turns on the two log lines; the other merges in this file pass false.
    EXPECT_TRUE(mine.Append(theirs, nullptr, true));
    // The first line has to be written before the merge, so it shows this record still empty. The
    // second shows it with the piece added.
    EXPECT_TRUE(log.Contains("SavedGame: Pre-conflict resolution SavedGame : " + SavedGame().ToJson() +
                             " and savedGameToAppend : " + theirs.ToJson() + "."));
    EXPECT_TRUE(log.Contains("SavedGame: Post-conflict resolution SavedGame : " + mine.ToJson()));
}

}  // namespace
