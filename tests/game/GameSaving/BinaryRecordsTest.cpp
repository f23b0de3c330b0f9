/*
 * Checks the binary records of earlier saves from three sides: writing and reading them back,
 * refusing damaged or hand-made streams, and turning the legacy kind into a current record. The
 * reader parses a stream into a document and asks a filter about class names, while the binders
 * map the former names to known record classes. Refusals must come back as an empty result with an
 * error text. Log quieting, the application version and the preferences are process-wide, so tests
 * that change the log or open the preferences put them back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/NrbfReader.h"
#include "game/Services/GameSaving/GPGSGameSavingBinaryFormatter.h"
#include "game/Services/GameSaving/GPGSLegacySavedGameRecovery.h"
#include "game/Services/GameSaving/NamespaceRemapBinderForVersion120.h"
#include "game/Services/GameSaving/NamespaceRemapBinderForVersionsBefore120.h"

namespace {

using namespace Deeplume::Services::GameSaving;
using engine::NrbfDocument;
using engine::NrbfObject;
using engine::NrbfValue;

// The conversion test depends on the oddities here: a repeated jellyfish, a repeated ability id,
// an unknown id and the old spelling RangaRanga. The round trip must keep them all, since cleaning
// up belongs to the conversion.
LegacyGPGSSavedGame SampleLegacy() {
    LegacyGPGSSavedGame g;
    g.survivalHighscore = 325;
    g.unlockedJellyfishes = {"Kirimiru", "Rimakopi", "Kirimiru"};
    g.unlockedAbilities = {"PM", "SS", "XX", "PM"};
    g.thirdAbilitySlotUnlocked = true;
    g.discoveredFauna = {"Heru", "RangaRanga", "Anahera"};
    g.discoveredFlora = {"Ramapingore"};
    g.discoveredKohatora = {{"AnaheraHead_3x1", 1}, {"Sun_2x2", 2}};
    return g;
}

// One piece is used and one is not, so both forms are written. The use date does not fit in 32
// bits, so a narrower field would show up in the comparison.
SavedGame SampleRecord() {
    SavedGame g;
    g.Version = 120;
    g.Highscore = 640;
    g.UnlockedJellyfishes = {"Kirimiru"};
    g.Abilities = {SavedAbility("Magnet", 3, 1), SavedAbility("Stun", 2, 0)};
    g.UsableAbilitySlots = 3;
    g.Kohatoras = {SavedKohatora("Sun_2x2_1_5", "Sun_2x2", 112090605, 133497293771234567, "Honumara"),
                   SavedKohatora("Sun_2x2_1_6", "Sun_2x2")};
    g.DiscoveredLifeforms = {"Heru", "Honumara"};
    g.Tutorials = {"Intro"};
    return g;
}

TEST(BinaryRecords, BothRecordKindsRoundTrip) {
    std::string error;
    std::optional<LegacyGPGSSavedGame> legacy = GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(
        GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(SampleLegacy()), &error);
    ASSERT_TRUE(legacy) << error;
    EXPECT_EQ(*legacy, SampleLegacy());

    std::optional<SavedGame> record = GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(
        GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(SampleRecord()), &error);
    ASSERT_TRUE(record) << error;
    // Both sides are compared as JSON text, which also prints a readable difference on failure.
    EXPECT_EQ(record->ToJson(), SampleRecord().ToJson());
}

// Refusing the other kind matters because a caller can then tell the two apart by trying a reader.
TEST(BinaryRecords, EachReaderTakesOnlyItsOwnRecord) {
    std::string error;
    EXPECT_FALSE(GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(
        GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(SampleLegacy()), &error));
    EXPECT_FALSE(GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(
        GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(SampleRecord()), &error));
}

// Every cut of a good record, and every single-byte change of its lengths and counts, is refused or read
// without a crash; the sanitizer build checks that no read goes astray.
TEST(BinaryRecords, DamagedRecordsAreRefusedCleanly) {
    const std::string good = GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(SampleRecord());
    engine::Log::SetQuiet(true);
    // Cuts run from the empty input to the record without its last byte. The whole record is left
    // out because it would be accepted.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string error;
        EXPECT_FALSE(GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(good.substr(0, cut), &error))
            << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
    // The four values are zero, the largest positive signed byte, the first value with the top bit
    // set, and all bits set. In a text length the top bit says that more length bytes follow; in
    // the high byte of a count it makes the number negative.
    for (size_t at = 0; at < good.size(); ++at)
        for (unsigned char v : {0x00, 0x7f, 0x80, 0xff}) {
            std::string bad = good;
            bad[at] = static_cast<char>(v);
            // The result is ignored because a changed byte may still give a valid record, for
            // instance when it falls inside a name. The null error pointer is part of the check.
            GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(bad, nullptr);
            GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(bad, nullptr);
        }
    engine::Log::SetQuiet(false);
}

// Hand-made streams: the header, then one record, then the end.
std::string Stream(const std::string& records, int32_t root = 1) {
    // Built with a count, since the literal "\0" would give an empty string. The header is this
    // byte and four 32-bit numbers, 17 bytes in all, with the root id first. The numbers are
    // copied as they lie in memory, so the helpers need a little-endian host.
    std::string s(1, '\0');
    auto i32 = [&](int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    i32(root);
    i32(-1);
    i32(1);
    i32(0);
    return s + records + '\x0b';
}
// The length is given explicitly because small numbers contain zero bytes, which would end a C
// string early.
std::string I32(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Writes a single length byte, so the text may have at most 127 characters; from 128 on the format
// needs further length bytes.
std::string Text(const std::string& t) {
    return std::string(1, static_cast<char>(t.size())) + t;
}

TEST(BinaryRecords, HostileStreamsAreRefused) {
    auto acceptAll = [](std::string_view, std::string_view) { return true; };
    auto acceptNone = [](std::string_view, std::string_view) { return false; };
    // A system class with one object member that refers to itself.
    const std::string selfRef =
        Stream("\x04" + I32(1) + Text("Loop") + I32(1) + Text("next") + '\x02' + '\x09' + I32(1));
    // The self-referring stream appears in two cases that differ only in acceptClasses, so there
    // the filter alone decides the result.
    struct Case {
        const char* what;
        std::string bytes;
        bool acceptClasses;
        bool readable;
    };
    // Each stream breaks one rule, apart from the self-reference that is readable. The reference
    // to nothing, for example, is an array with id 1 whose one element points to id 7, and the
    // missing root asks for id 5 when only object 1 exists.
    const Case cases[] = {
        {"empty", "", true, false},
        {"a record that refers to itself", selfRef, true, true},
        {"a class no binder knows", selfRef, false, false},
        {"a reference to nothing", Stream("\x10" + I32(1) + I32(1) + '\x09' + I32(7)), true, false},
        {"a root that is not there", Stream("\x06" + I32(1) + Text("x"), 5), true, false},
        {"an array longer than the stream", Stream("\x11" + I32(1) + I32(1000000)), true, false},
        {"a negative array length", Stream("\x11" + I32(1) + I32(-1)), true, false},
        {"more nulls than the array holds", Stream("\x10" + I32(1) + I32(2) + "\x0d\x05"), true, false},
        {"an object id used twice", Stream("\x06" + I32(1) + Text("a") + "\x06" + I32(1) + Text("b")), true,
         false},
        {"a text length that never ends", Stream("\x06" + I32(1) + std::string(8, '\xff')), true, false},
        {"a remoting call", Stream("\x15" + I32(0)), true, false},
        {"a class of a library never defined", Stream("\x05" + I32(1) + Text("C") + I32(0) + I32(9)), true,
         false},
        {"a run of nulls outside an array",
         Stream("\x04" + I32(1) + Text("C") + I32(1) + Text("m") + '\x02' + "\x0d\x01"), true, false},
    };
    for (const Case& c : cases) {
        std::string error;
        // Both branches are converted to ClassFilter because the two lambdas have different types
        // and the conditional operator needs a common one.
        auto doc = engine::NrbfReader::Read(c.bytes,
                                            c.acceptClasses ? engine::NrbfReader::ClassFilter(acceptAll)
                                                            : engine::NrbfReader::ClassFilter(acceptNone),
                                            &error);
        EXPECT_EQ(doc.has_value(), c.readable) << c.what << ": " << error;
        if (!c.readable) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // Deep nesting is bounded, not followed until the stack runs out.
    std::string deep;
    // Each class record has one object member whose value is the next record, so the nesting is
    // 10000 deep. The null record after the loop closes the innermost one.
    for (int i = 0; i < 10000; ++i) deep += "\x04" + I32(i + 1) + Text("N") + I32(1) + Text("n") + '\x02';
    deep += '\x0a';
    std::string error;
    EXPECT_FALSE(engine::NrbfReader::Read(Stream(deep), acceptAll, &error));
    // Looking for "deep" in the message makes sure the depth limit refused the stream and not some
    // other check.
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST(BinaryRecords, BindersMapTheFormerNamesAndNothingElse) {
    NamespaceRemapBinderForVersionsBefore120 before;
    NamespaceRemapBinderForVersion120 v120;
    // The element type carries its assembly name and version inside the brackets, and the binder
    // has to match it all the same.
    const std::string list =
        "System.Collections.Generic.List`1[[Deeplume.GameSaving.SavedAbility, Deeplume, Version=1.0.0.0]]";
    struct Case {
        SerializationBinder* binder;
        std::string name;
        std::optional<RecordClass> expected;
    };
    // Each binder knows its own period: the bare SavedGame is legacy for one and unknown to the
    // other. A matching last part is not enough, as Deeplume.Other.SavedGame shows, and the final
    // name lacks its second closing bracket.
    const Case cases[] = {
        {&before, "SavedGame", RecordClass::LegacySavedGame},
        {&before, "SavedGame[]", RecordClass::LegacySavedGameArray},
        {&before,
         "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]]",
         RecordClass::DictionaryOfStringInt32},
        {&before, "System.Diagnostics.Process", std::nullopt},
        {&before, "Deeplume.Other.SavedGame", std::nullopt},
        {&v120, "Deeplume.GameSaving.SavedGame", RecordClass::SavedGame},
        {&v120, list, RecordClass::ListOfSavedAbility},
        {&v120, "Deeplume.GameSaving.SavedKohatora[]", RecordClass::SavedKohatoraArray},
        {&v120, "SavedGame", std::nullopt},
        {&v120, "", std::nullopt},
        {&v120, "System.Collections.Generic.List`1[[System.String, mscorlib]", std::nullopt},
    };
    engine::Log::SetQuiet(true);
    for (const Case& c : cases) EXPECT_EQ(c.binder->BindToType("lib", c.name), c.expected) << c.name;
    engine::Log::SetQuiet(false);
}

TEST(BinaryRecords, OldCloudRecordConversion) {
    // A writable array is needed because mkdtemp replaces the X characters in place; afterwards it
    // holds the real folder name.
    char tmpl[] = "/tmp/binary-records-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    engine::Application::SetVersion("1.3.0");
    engine::PlayerPrefs::Open(tmpl);
    engine::PlayerPrefs::SetInt("SaveGameVersion", 130);
    SavedGame g = GPGSLegacySavedGameRecovery::Recover(SampleLegacy());
    EXPECT_EQ(g.Highscore, 325);
    EXPECT_EQ(g.UnlockedJellyfishes, (std::vector<std::string>{"Kirimiru", "Rimakopi"}));
    // From PM, SS, XX, PM the second PM and the unknown XX drop out, which leaves Magnet and
    // Supersense.
    ASSERT_EQ(g.Abilities.size(), 2u) << "repeats give one ability, unknown ids none";
    EXPECT_EQ(g.Abilities[0], SavedAbility("Magnet", 3, 0));
    EXPECT_EQ(g.Abilities[1], SavedAbility("Supersense", 4, 0));
    EXPECT_EQ(g.UsableAbilitySlots, 3);
    // RangaRanga takes its current spelling and lands behind Anahera, although it stood before it;
    // flora follows fauna.
    EXPECT_EQ(g.DiscoveredLifeforms,
              (std::vector<std::string>{"Heru", "Anahera", "Rangaranga", "Ramapingore"}));
    // Counts become single pieces: one head and two suns make three. Anahera is among the
    // discovered fauna, so its head comes out as used by it.
    ASSERT_EQ(g.Kohatoras.size(), 3u);
    EXPECT_EQ(g.Kohatoras[0].UsedBy, "Anahera");
    // The UID has to be derived from the record, because a random one would differ on each
    // conversion.
    EXPECT_EQ(GPGSLegacySavedGameRecovery::Recover(SampleLegacy()).Kohatoras[2].UID, g.Kohatoras[2].UID)
        << "read again at the next sign-in, the same pieces";
    // The preferences are closed before the folder they were opened in is deleted.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(tmpl);
}

}  // namespace
