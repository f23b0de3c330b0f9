/*
 * Checks how the separate preference keys of old versions become one SavedGame record, first by
 * calling LegacySavedGameRecovery directly and then through the start-up of GameSaver. The direct
 * calls return a record and fill a list of keys to delete, without deleting anything. The service
 * merges the result into its current record, stores it, removes the listed keys and sets a mark so
 * that the work is not repeated. Service tests therefore save the old keys, reopen the store and
 * then look at the record, the mark and the keys that remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/LegacySavedGameRecovery.h"
#include "tests/support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace Deeplume::Services::GameSaving;
using engine::PlayerPrefs;

class LegacyRecoveryTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        engine::Application::SetVersion("1.3.0");
        // The direct tests run without a service to store this value, and the records they get are
        // expected to carry it as their version.
        PlayerPrefs::SetInt("SaveGameVersion", 130);
        ASSERT_TRUE(database.LoadFromContent());
    }
    void TearDown() override { world.reset(); }
    // Every kind of key the old versions wrote.
    void StoreLegacyKeys() {
        // A 1 stands for something obtained and a 0 for something not: Kirimiru ends up in the
        // record, Rimakopi does not.
        PlayerPrefs::SetInt("Kirimiru", 1);
        PlayerPrefs::SetInt("Rimakopi", 0);
        PlayerPrefs::SetBool("PMU", true);
        PlayerPrefs::SetBool("SSU", true);
        PlayerPrefs::SetBool("SFU", false);
        PlayerPrefs::SetBool("TASU", true);
        PlayerPrefs::SetInt("Heru", 1);
        PlayerPrefs::SetInt("Ramapingore", 1);
        PlayerPrefs::SetInt("Anahera", 1);
        // A negative value means pieces found but not yet used, 4 plus the value of them, so -2
        // gives two. The lifeform itself does not count as discovered.
        PlayerPrefs::SetInt("Honumara", -2);
        PlayerPrefs::SetInt("Matakohatu", 0);
        // Obsolete names. This key and RangaRanga turn up in the record as Nogohika and
        // Rangaranga.
        PlayerPrefs::SetInt("Anglerfish", 1);
        PlayerPrefs::SetInt("RangaRanga", 1);
        PlayerPrefs::SetInt("BS", 250);
        PlayerPrefs::SetBool("TA", false);
        PlayerPrefs::SetInt("TutorialHumenganui", 1);
        // Also puts on disk whatever a test set before calling this, such as a current record.
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    GameSaver* StartService(bool deleteLegacy) {
        world = std::make_unique<engine::World>();
        engine::SceneObject* o = world->CreateObject("GameSaver");
        o->SetActive(false);
        GameSaver* saver = o->AddComponent<GameSaver>();
        // Set while the object is inactive, because the conversion runs during start-up and needs
        // the flag by then.
        saver->deleteLocalLegacySaveData = deleteLegacy;
        o->SetActive(true);
        world->Step(1.0f / 60.0f);
        return saver;
    }
    void Restart() {
        world.reset();
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }

    GameDatabase database;
    std::unique_ptr<engine::World> world;
};

// The obsolete keys that StoreLegacyKeys sets. They are due for deletion whatever the delete flag
// says.
const std::vector<std::string> kObsoleteKeysUsed = {"Anglerfish", "RangaRanga"};

// Both passes read the same keys. That works because the conversion leaves them in place, and the
// final check confirms it.
TEST_F(LegacyRecoveryTest, EveryKeyTableIsConverted) {
    StoreLegacyKeys();
    for (bool deleteLegacy : {false, true}) {
        SCOPED_TRACE(deleteLegacy ? "delete flag set" : "delete flag clear");
        // New for each pass, so that keys listed by the first do not show up in the second.
        std::vector<std::string> toDelete;
        SavedGame g = LegacySavedGameRecovery::Recover(&database, deleteLegacy, toDelete);
        EXPECT_EQ(g.Version, 130);
        EXPECT_EQ(g.Highscore, 250);
        EXPECT_EQ(g.UnlockedJellyfishes, std::vector<std::string>{"Kirimiru"});
        ASSERT_EQ(g.Abilities.size(), 2u);
        for (const SavedAbility& a : g.Abilities) {
            // The order of the abilities is left open, so the expected level is chosen by name: 3
            // for Magnet and 4 for Supersense.
            EXPECT_EQ(a.Level, a.Name == "Magnet" ? 3 : 4) << a.Name;
            EXPECT_TRUE(a.Name == "Magnet" || a.Name == "Supersense") << a.Name;
        }
        EXPECT_EQ(g.UsableAbilitySlots, 3);
        std::set<std::string> lifeforms(g.DiscoveredLifeforms.begin(), g.DiscoveredLifeforms.end());
        EXPECT_EQ(lifeforms,
                  (std::set<std::string>{"Heru", "Ramapingore", "Anahera", "Nogohika", "Rangaranga"}));
        // A set hides repeats. Equal sizes show that no lifeform was listed twice.
        EXPECT_EQ(g.DiscoveredLifeforms.size(), lifeforms.size());
        EXPECT_EQ(g.Tutorials, (std::vector<std::string>{"Intro", "HideInAnemone"}));
        // Anahera's three used pieces, Honumara's first two unused ones.
        ASSERT_EQ(g.Kohatoras.size(), 5u);
        int used = 0;
        // The total of five is three for Anahera at 1, two for Honumara at -2 and none for
        // Matakohatu at 0.
        for (const SavedKohatora& k : g.Kohatoras) used += k.UsedBy == "Anahera" ? 1 : 0;
        EXPECT_EQ(used, 3);

        std::set<std::string> deleted(toDelete.begin(), toDelete.end());
        std::set<std::string> expected(kObsoleteKeysUsed.begin(), kObsoleteKeysUsed.end());
        // Rimakopi and SFU hold 0 and false and are not listed, while Matakohatu and TA are listed
        // with the same values. The rule is thus not simply that unset keys stay.
        if (deleteLegacy)
            expected.insert({"Kirimiru", "PMU", "SSU", "TASU", "Heru", "Ramapingore", "Anahera", "Honumara",
                             "Matakohatu", "BS", "TA", "TutorialHumenganui"});
        EXPECT_EQ(deleted, expected);
        EXPECT_TRUE(PlayerPrefs::HasKey("Kirimiru")) << "nothing deleted by the conversion itself";
    }
}

// A positive value gives the full three pieces, all used, and 7 gives no more than 1. Zero gives
// none. A negative value gives 4 plus the value unused pieces, so -1 gives three, -3 one, and -4
// or lower none. Heru has no pieces at any point in the table.
TEST_F(LegacyRecoveryTest, PieceGeneratorCountsAndIdentifiers) {
    struct Case {
        const char* lifeform;
        int value;
        size_t pieces;
        bool used;
    };
    const Case cases[] = {
        {"Anahera", 1, 3, true},      {"Anahera", 7, 3, true},        {"Anahera", 0, 0, false},
        {"Honumara", -1, 3, false},   {"Honumara", -2, 2, false},     {"Matakohatu", -3, 1, false},
        {"Matakohatu", -4, 0, false}, {"Matakohatu", -100, 0, false}, {"Heru", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lifeform) + " " + std::to_string(c.value));
        std::vector<SavedKohatora> pieces =
            LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform(c.lifeform, c.value);
        ASSERT_EQ(pieces.size(), c.pieces);
        // Made a second time from the same input and compared by position. Repeatable identifiers
        // let a second conversion merge without adding pieces.
        std::vector<SavedKohatora> again =
            LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform(c.lifeform, c.value);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].UID, again[i].UID) << "the same data gives the same pieces";
            // An identifier starts with the piece's type and an underscore.
            EXPECT_EQ(pieces[i].UID.rfind(pieces[i].Type + "_", 0), 0u);
            EXPECT_EQ(pieces[i].UsageType, c.used ? 112090605 : 0);
            EXPECT_EQ(pieces[i].UsedBy, c.used ? c.lifeform : "");
            // Compares two truth values: a used piece must have a date and an unused one must not.
            EXPECT_EQ(pieces[i].UseDate > 0, c.used);
        }
    }
    // The order of the pieces is fixed too, so they can be checked by position.
    auto first = LegacySavedGameRecovery::GenerateSavedKohatorasForLifeform("Anahera", 1);
    EXPECT_EQ(first[0].Type, "AnaheraHead_3x1");
    EXPECT_EQ(first[2].Type, "RightWing_1x2");
    EXPECT_NE(first[0].UID, first[1].UID);
}

TEST_F(LegacyRecoveryTest, NoLegacyKeysGiveAnEmptyRecord) {
    std::vector<std::string> toDelete;
    // Deletion is asked for, yet the list stays empty, because only keys that exist are put on it.
    SavedGame g = LegacySavedGameRecovery::Recover(&database, true, toDelete);
    SavedGame expected;
    expected.Version = 130;
    EXPECT_EQ(g, expected);
    EXPECT_TRUE(toDelete.empty());
}

// The service runs the conversion once, merged into a record that exists, deleting keys only after the
// converted record is stored, and never twice.
TEST_F(LegacyRecoveryTest, ServiceConvertsOnceIntoTheCurrentRecord) {
    for (bool deleteLegacy : {false, true}) {
        SCOPED_TRACE(deleteLegacy ? "delete flag set" : "delete flag clear");
        // Clears what the first pass left, including the conversion mark. It also removes the
        // version stored by SetUp, which is why that is set again.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SaveGameVersion", 130);
        // A record stored by an earlier build that did not read the legacy keys.
        PlayerPrefs::SetString("Autosave_V2",
                               R"({"Version":130,"Highscore":400,"DiscoveredLifeforms":["Kotiri"]})");
        StoreLegacyKeys();
        Restart();
        GameSaver* saver = StartService(deleteLegacy);
        SavedGame first = saver->CurrentSavedGame();
        // The merge keeps the higher score, 400 from the record over 250 from the old keys.
        EXPECT_EQ(first.Highscore, 400);
        EXPECT_TRUE(first.IsLifeformDiscovered("Kotiri"));
        EXPECT_TRUE(first.IsLifeformDiscovered("Heru"));
        EXPECT_EQ(first.UnlockedJellyfishes, std::vector<std::string>{"Kirimiru"});
        EXPECT_EQ(first.Kohatoras.size(), 5u);
        EXPECT_TRUE(PlayerPrefs::GetBool("LegacySaveDataConverted", false));
        EXPECT_EQ(PlayerPrefs::HasKey("Kirimiru"), !deleteLegacy);
        EXPECT_EQ(PlayerPrefs::HasKey("Honumara"), !deleteLegacy);
        EXPECT_FALSE(PlayerPrefs::HasKey("Anglerfish")) << "obsolete keys always go once converted";

        Restart();
        // The store has just been read again, so this is the text from the disk. A record that
        // failed to parse would be an empty optional, which does not equal first.
        EXPECT_EQ(SavedGame::FromJson(PlayerPrefs::GetString("Autosave_V2")).record, first) << "on disk";
        PlayerPrefs::SetBool("LegacySaveDataConverted", false);  // as after a crash before the mark
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        saver = StartService(deleteLegacy);
        // With the flag clear the old keys are still there and are converted again; their
        // identifiers match, so the count stays at 5 and not 10. With the flag set the keys are
        // gone and nothing is added.
        EXPECT_EQ(saver->CurrentSavedGame().Kohatoras.size(), 5u) << "converting again adds no piece";
    }
}

// Version 150 is above this app's 130, so the record is refused and nothing converted could be
// stored. Deleting the old keys then would lose their progress, even with the delete flag set.
TEST_F(LegacyRecoveryTest, LegacyKeysAreLeftWhileTheLocalRecordIsRefused) {
    PlayerPrefs::SetString("Autosave_V2", R"({"Version":150})");
    StoreLegacyKeys();
    Restart();
    GameSaver* saver = StartService(true);
    EXPECT_TRUE(saver->LocalSavesRefused());
    // Without the mark, a later start can still run the conversion.
    EXPECT_FALSE(PlayerPrefs::HasKey("LegacySaveDataConverted"));
    for (const char* key :
         {"Kirimiru", "PMU", "TASU", "Heru", "Anahera", "Anglerfish", "RangaRanga", "BS", "TA"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
}

}  // namespace
