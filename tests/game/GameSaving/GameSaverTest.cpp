/*
 * Runs GameSaver against a real preferences store in a temporary directory and judges it mainly by
 * what reaches the disk. The fixture opens the store, builds a world holding one service and
 * advances it by fixed frames, so game time passes when a test steps it. Tests seed a record as
 * text, restart to have it read again, start the service, then compare preferences.json, the files
 * kept aside and the captured log. The store is shared static state, so a world has to be
 * destroyed before the store is closed. The last test works without the fixture and kills child
 * processes while they save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tovek/Debugging/LoggerTovek.h"
#include "tests/support/KillDuringSaves.h"

namespace Deeplume::Services::GameSaving {
// GoogleTest finds this by argument-dependent lookup, which is why it sits in the namespace of
// SavedGame. Failed comparisons then show the record as JSON.
inline void PrintTo(const SavedGame& g, std::ostream* os) {
    *os << g.ToJson();
}
}  // namespace Deeplume::Services::GameSaving

namespace {

namespace fs = std::filesystem;
using namespace Deeplume::Services::GameSaving;
using engine::LogCapture;
using engine::PlayerPrefs;
using Tovek::Debugging::LoggerTovek;

// One step at 60 frames a second, so a wait of 2.5 seconds takes about 150 steps.
constexpr float kFrame = 1.0f / 60.0f;
// The number that belongs to the version text "1.3.0" set in SetUp. The two have to be changed
// together.
constexpr int kAppVersion = 130;

// Binary mode keeps the bytes as they are, which the comparisons of kept files need. A missing
// file gives an empty string, and PrefsOnDisk relies on that.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a short record by hand. It holds three keys where ToJson writes ten, so a rewritten
// record differs from the seeded one. Text passed as extra lands before the closing brace and must
// begin with a comma.
std::string RecordText(int version, const std::string& extra = "") {
    return "{\"Version\":" + std::to_string(version) +
           ",\"Highscore\":77,\"DiscoveredLifeforms\":[\"Heru\"]" + extra + "}";
}

class GameSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/gamesaver-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        engine::Application::SetVersion("1.3.0");
        engine::Application::SetPersistentDataPath(dir.string());
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
        // Several tests search the captured log, so the logger is switched on for the length of a
        // test and off again in TearDown.
        LoggerTovek::SetCurrentMode(LoggerTovek::Mode::Normal);
    }
    void TearDown() override {
        // Destroying the service writes its pending changes, so this must come while the store is
        // still open. The directory is removed last, when nothing is left to write into it.
        world.reset();
        LoggerTovek::SetCurrentMode(LoggerTovek::Mode::Disabled);
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }

    // A service as the start-up scene holds it: configured before it wakes, then one frame for Start.
    GameSaver* StartService(const std::function<void(GameSaver&)>& configure = {}) {
        world = std::make_unique<engine::World>();
        engine::SceneObject* o = world->CreateObject("GameSaver");
        // An inactive object delays the component's wake-up, so the fields set below are in place
        // when it first reads them.
        o->SetActive(false);
        GameSaver* saver = o->AddComponent<GameSaver>();
        // Far shorter than the default, to keep the stepped waits short. It is set before
        // configure runs, so a test can still replace it.
        saver->autosaveInterval = 2.0f;
        // The default argument is an empty function, which tests as false; calling it would throw.
        if (configure) configure(*saver);
        o->SetActive(true);
        world->Step(kFrame);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(saver->Ready());
        return saver;
    }
    // As a new run of the app: the world goes and the preferences are read again from disk.
    void Restart() {
        world.reset();
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }
    // Save writes the whole store, so preferences set before this call reach the disk with the
    // record. The first test depends on that for its version and its conversion mark.
    void StoreLocalText(const std::string& text) {
        PlayerPrefs::SetString("Autosave_V2", text);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    void StepSeconds(float seconds) {
        // Rounds up to whole frames, and the float sum may add one more. Waits are therefore
        // chosen well to either side of an interval, not exactly on it.
        for (float t = 0; t < seconds; t += kFrame) world->Step(kFrame);
    }

    // Reads the file itself and not the store's memory, so a value that was set but not saved does
    // not show. A missing or empty file counts as an empty object; malformed text throws and fails
    // the test.
    nlohmann::json PrefsOnDisk() const {
        std::string text = ReadFile(dir / "preferences.json");
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
    // The record is a JSON text held as a string inside the JSON file, so callers parse the result
    // a second time. An absent key gives an empty string. A value that is not a string throws, so
    // the refusal test compares the raw value instead.
    std::string LocalTextOnDisk() const {
        nlohmann::json j = PrefsOnDisk();
        return j.contains("Autosave_V2") ? j["Autosave_V2"].get<std::string>() : std::string();
    }
    // Whether what is in memory but not yet saved reached the disk: a value stored without saving
    // appears in the file only if something saved the store.
    void MarkUnsaved() { PlayerPrefs::SetInt("marker", ++marker); }
    // An absent marker reads as 0, which equals the starting value. Call MarkUnsaved first, or
    // this returns true with nothing written.
    bool MarkerReachedDisk() const { return PrefsOnDisk().value("marker", 0) == marker; }

    // rfind with position 0 is a prefix test. The default stem matches both refused and partial
    // copies, and the directory order is unspecified, so callers check the size before using the
    // first entry.
    std::vector<fs::path> KeptAside(const std::string& stem = "Autosave_V2.") const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(stem, 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    std::unique_ptr<engine::World> world;
    // Raised on each mark, so a value left on disk by an earlier save cannot pass for the latest
    // one.
    int marker = 0;
};

// The stored preference and the record's version follow different rules. With 200 stored by a
// newer app, the preference stays 200, while the record and the running service both carry 130.
// With 125 stored, the preference rises to 130.
TEST_F(GameSaverTest, OlderRecordIsRaisedAndRewrittenAndTheVersionNeverGoesDown) {
    struct Case {
        const char* label;
        int storedVersionPref;
        std::string text;
        int expectedPref;
        bool rewritten;
    };
    const std::vector<Case> cases = {
        {"record of an older app", 0, RecordText(120), kAppVersion, true},
        {"a newer app ran before", 200, RecordText(120), 200, true},
        {"record of this app", 125, " " + RecordText(kAppVersion), kAppVersion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::DeleteAll();
        // Marks the legacy conversion as done, so a rewrite seen below comes from the version
        // change and not from a conversion.
        PlayerPrefs::SetBool("LegacySaveDataConverted", true);
        // Zero stands for no stored version: the key stays absent after DeleteAll.
        if (c.storedVersionPref) PlayerPrefs::SetInt("SaveGameVersion", c.storedVersionPref);
        StoreLocalText(c.text);
        Restart();
        GameSaver* saver = StartService();
        EXPECT_EQ(saver->SaveGameVersion(), kAppVersion);
        EXPECT_EQ(saver->CurrentSavedGame().Version, kAppVersion);
        EXPECT_EQ(saver->CurrentSavedGame().Highscore, 77);
        EXPECT_EQ(PrefsOnDisk()["SaveGameVersion"], c.expectedPref);
        if (c.rewritten) {
            EXPECT_EQ(LocalTextOnDisk(), saver->CurrentSavedGame().ToJson());
        } else {
            // This case's text starts with a space, which a JSON reader accepts and ToJson does
            // not write. Any rewrite would lose it.
            EXPECT_EQ(LocalTextOnDisk(), c.text) << "left as it was";
        }
        EXPECT_TRUE(KeptAside().empty());
    }
}

// Each case stores something this app must not use, starts the service and looks for an exact copy
// in a separate file. It then tries an immediate save, the autosave and the quit save, and the
// stored value has to survive all three.
TEST_F(GameSaverTest, RefusedRecordIsKeptAsideBeforeAnythingReplacesIt) {
    // A valid record padded with spaces until it exceeds the limit. It remains correct JSON, so
    // its length is the one reason to refuse it.
    const std::string oversize = RecordText(kAppVersion) + std::string(SavedGame::kMaxTextLength, ' ');
    struct Case {
        const char* label;
        // A function and not a text, because the last case has to write the preferences file
        // itself.
        std::function<void()> store;
        std::string keptText;
    };
    const std::vector<Case> cases = {
        {"newer app's record", [&] { StoreLocalText(RecordText(140)); }, RecordText(140)},
        {"unreadable text", [&] { StoreLocalText("{\"Version\":130,\"Highsc"); },
         "{\"Version\":130,\"Highsc"},
        {"oversize text", [&] { StoreLocalText(oversize); }, oversize},
        {"not a text",
         [&] {
             // The store is closed before its file is replaced from outside. The stream is a
             // temporary, so it is flushed and closed at the end of the statement, before Restart
             // reads the file. The value has a space after its colon; the kept copy is expected as
             // compact JSON without it.
             PlayerPrefs::Close();
             std::ofstream(dir / "preferences.json") << R"({"Autosave_V2": {"Version": 130}})";
         },
         R"({"Version":130})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one directory, so copies from the previous case would break the count of
        // one below.
        for (auto& p : KeptAside()) fs::remove(p);
        PlayerPrefs::DeleteAll();
        c.store();
        Restart();
        // Taken after the restart and before the service starts, as the reference for what
        // start-up may leave changed.
        const std::string storedBefore = ReadFile(dir / "preferences.json");

        LogCapture log;
        GameSaver* saver = StartService();
        EXPECT_TRUE(
            log.Contains("GameSaver: loaded saved game is null or its version is higher than current app "
                         "version. Aborting local saved game loading."));
        // The lambda is called on the spot and builds the expected record: an empty one stamped
        // with version 130. Nothing from the refused text may leak into it.
        EXPECT_EQ(saver->CurrentSavedGame(), [] {
            SavedGame g;
            g.Version = kAppVersion;
            return g;
        }());
        std::vector<fs::path> aside = KeptAside();
        // Fatal on failure, since the lines below index the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(saver->KeptAsidePath(), aside[0].string());
        EXPECT_EQ(aside[0].filename().string().rfind("Autosave_V2.refused-", 0), 0u);
        EXPECT_EQ(ReadFile(aside[0]), c.keptText);
        EXPECT_TRUE(log.Contains(aside[0].string())) << "the log says where it went";
        EXPECT_EQ(PlayerPrefs::HasKey("Autosave_V2"), true);
        nlohmann::json before = nlohmann::json::parse(storedBefore);
        nlohmann::json after = PrefsOnDisk();
        // One key is compared and not the whole file, because start-up may store other preferences
        // such as SaveGameVersion.
        EXPECT_EQ(after["Autosave_V2"], before["Autosave_V2"])
            << "the stored record is untouched until a save";

        EXPECT_TRUE(saver->LocalSavesRefused());
        // Returns true although nothing is stored: the result tells that the record in memory
        // changed.
        EXPECT_TRUE(saver->SaveScore(5));
        saver->SaveJellyfish("Kirimiru", false);
        // Longer than the 2 second interval, so an autosave falls due with the jellyfish still to
        // be written.
        StepSeconds(2.5f);
        world->ApplicationQuit();
        EXPECT_EQ(PrefsOnDisk()["Autosave_V2"], before["Autosave_V2"]) << "never overwritten";
        EXPECT_EQ(saver->UnsavedChanges(), 0) << "nothing left pending to retry for ever";
        EXPECT_EQ(ReadFile(aside[0]), c.keptText);
        // The score, the autosave and the quit each give the service an occasion to report that
        // saving is off, yet one line is allowed. The second member of a log entry is its text.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const auto& l) {
                                    return l.second.find("GameSaver: local saves are off") !=
                                           std::string::npos;
                                }),
                  1)
            << "said once";
    }
}

// A new copy on each start would leave three files after three runs, so the service has to notice
// that this text was already kept.
TEST_F(GameSaverTest, RefusedRecordIsKeptOnceOverSeveralStarts) {
    StoreLocalText(RecordText(140));
    for (int run = 0; run < 3; ++run) {
        Restart();
        StartService();
    }
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(LocalTextOnDisk(), RecordText(140)) << "nothing was saved over it";
}

// Here the record is accepted with losses: unreadable values are left out and a repeated piece is
// dropped. Saving would then destroy the original text, so it has to be kept under the partial
// name first.
TEST_F(GameSaverTest, PartlyReadableOrCorrectedRecordIsUsedAndItsTextKept) {
    struct Case {
        const char* label;
        std::string text;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"values of the wrong kind", R"({"Version":130,"Highscore":"lots","DiscoveredLifeforms":["Heru",7]})",
         "Highscore: expected an integer"},
        {"a second piece under one UID",
         R"({"Version":130,"DiscoveredLifeforms":["Heru"],"Kohatoras":[{"UID":"a","Type":"Sun_2x2"},)"
         R"({"UID":"a","Type":"Sun_2x2","UsageType":112090605,"UseDate":5,"UsedBy":"Honumara"}]})",
         "Kohatoras: dropped a second piece a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (auto& p : KeptAside()) fs::remove(p);
        PlayerPrefs::DeleteAll();
        StoreLocalText(c.text);
        Restart();
        LogCapture log;
        GameSaver* saver = StartService();
        EXPECT_TRUE(saver->CurrentSavedGame().IsLifeformDiscovered("Heru"));
        EXPECT_TRUE(log.Contains(c.logged));
        std::vector<fs::path> aside = KeptAside("Autosave_V2.partial-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);
        // Both cases load with a Highscore of 0, since the text "lots" is not a number. A score of
        // 1 is therefore a rise and leads to a write over the stored text.
        EXPECT_TRUE(saver->SaveScore(1));
        EXPECT_EQ(ReadFile(aside[0]), c.text) << "still there once the corrected record is stored";
    }
}

TEST_F(GameSaverTest, RefusedRecordThatCouldNotBeKeptAsideIsKeptAtTheNextSave) {
    StoreLocalText(RecordText(140));
    Restart();
    fs::path away = dir.string() + "-away";
    // Moved after the store was opened, so the record is already in memory while writes into the
    // directory fail. Its contents come back unchanged with the second rename.
    fs::rename(dir, away);
    LogCapture log;
    GameSaver* saver = StartService();
    EXPECT_TRUE(log.Contains("could not be kept aside"));
    fs::rename(away, dir);
    EXPECT_TRUE(KeptAside().empty());

    // The save tries again to keep the refused text aside. The new score still does not replace
    // it: the stored text is the version 140 record afterwards.
    EXPECT_TRUE(saver->SaveScore(5));
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(ReadFile(KeptAside()[0]), RecordText(140));
    EXPECT_EQ(LocalTextOnDisk(), RecordText(140));
}

// These two lines go to the logger whatever the service's own debug switch says.
TEST_F(GameSaverTest, MissingLocalCopyIsConvertedOnceAndWrittenAtOnce) {
    LogCapture log;
    GameSaver* saver = StartService();
    EXPECT_TRUE(log.Contains("GameSaver: no AutosaveV2 key, trying to recover local legacy save data."));
    // Parsed from the disk and not taken from the service, to show that the converted record was
    // written during start-up without a save call.
    std::optional<SavedGame> stored = SavedGame::FromJson(LocalTextOnDisk()).record;
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, saver->CurrentSavedGame());
    EXPECT_EQ(stored->Version, kAppVersion);
    EXPECT_EQ(stored->UsableAbilitySlots, 1);

    Restart();
    LogCapture second;
    StartService();
    EXPECT_FALSE(second.Contains("no AutosaveV2 key"));
    // Finding the exact ToJson text in the log shows that the stored record reads back and writes
    // out the same. The first start has created the key, so the conversion is not tried again.
    EXPECT_TRUE(second.Contains("GameSaver: loading local saved game " + stored->ToJson()));
}

// One service runs through the whole table, so each row starts from the state the previous row
// left. Moving a row changes the counts expected after it.
TEST_F(GameSaverTest, OperationsSaveAtOnceOrCountAChange) {
    GameSaver* s = StartService();
    // Filled by the two steps that create pieces and read by later steps through reference
    // captures, so those steps have to come first.
    std::string usedPiece, freePiece;
    struct Step {
        const char* label;
        std::function<bool()> op;
        bool result;
        bool writes;  // the local copy on disk equals the current record afterwards
        // UnsavedChanges after the step. Two counted changes give 2, and the score save brings
        // that to 0. The discovery saved at once leaves 1 standing although the disk is up to
        // date; an operation that changes nothing leaves the count alone.
        int count;
    };
    const std::vector<Step> steps = {
        {"discovery, counted", [&] { return s->SaveDiscoveredLifeform("Heru", false); }, true, false, 1},
        {"same discovery", [&] { return s->SaveDiscoveredLifeform("Heru", false); }, false, false, 1},
        {"discovery saved now", [&] { return s->SaveDiscoveredLifeform("Kotiri", true); }, true, true, 1},
        {"jellyfish, counted", [&] { return s->SaveJellyfish("Kirimiru", false); }, true, false, 2},
        {"score", [&] { return s->SaveScore(10); }, true, true, 0},
        {"lower score", [&] { return s->SaveScore(5); }, false, false, 0},
        {"same slot count", [&] { return s->SaveUsableAbilitySlots(1, true); }, false, false, 0},
        {"slots, counted", [&] { return s->SaveUsableAbilitySlots(3, false); }, true, false, 1},
        {"impossible slot count", [&] { return s->SaveUsableAbilitySlots(7, true); }, false, false, 1},
        {"ability, counted",
         [&] {
             // The call's own outcome is not checked, so the lambda returns true and the row rests
             // on the disk and the count.
             s->SaveAbility("Magnet", 2, 0, false);
             return true;
         },
         true, false, 2},
        {"same ability now",
         [&] {
             // The save-now flag has no effect when the ability is not raised: no write takes
             // place and the count stays at 2.
             s->SaveAbility("Magnet", 2, 0, true);
             return true;
         },
         true, false, 2},
        {"new piece", [&] { return !(freePiece = s->SaveNewKohatora("Sun_2x2")).empty(); }, true, true, 0},
        {"new used piece",
         [&] { return !(usedPiece = s->SaveNewKohatoraWithUsage("Sun_2x2", 110051212, "Kirimiru")).empty(); },
         true, false, 1},
        {"piece use", [&] { return s->SaveKohatoraUsage(freePiece, 112090605, "Anahera"); }, true, false, 2},
        {"second use of a piece", [&] { return s->SaveKohatoraUsage(usedPiece, 112090605, "Anahera"); },
         false, false, 2},
        {"unknown piece", [&] { return s->SaveKohatoraUsage("nope", 112090605, "Anahera"); }, false, false,
         2},
        {"tutorial",
         [&] {
             s->SaveTutorial("Intro");
             return true;
         },
         true, true, 0},
        {"jellyfish now", [&] { return s->SaveJellyfish("Rimakopi", true); }, true, true, 0},
        {"ability now",
         [&] {
             s->SaveAbility("Stun", 2, 0, true);
             return true;
         },
         true, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const std::string before = LocalTextOnDisk();
        EXPECT_EQ(step.op(), step.result);
        if (step.writes) {
            // A write carries the whole record, so changes counted by earlier rows reach the disk
            // with it.
            EXPECT_EQ(LocalTextOnDisk(), s->CurrentSavedGame().ToJson());
        } else {
            EXPECT_EQ(LocalTextOnDisk(), before);
        }
        EXPECT_EQ(s->UnsavedChanges(), step.count);
    }
}

TEST_F(GameSaverTest, AutosaveWritesCountedChangesEvenWhileTimeStands) {
    GameSaver* s = StartService();
    MarkUnsaved();
    // Passes the 2 second interval with nothing counted, which must not cause a write.
    StepSeconds(2.5f);
    EXPECT_FALSE(MarkerReachedDisk()) << "nothing counted, nothing written";

    engine::Time::SetTimeScale(0.0f);  // a window holds the game
    s->SaveDiscoveredLifeform("Heru", false);
    // One second, even with up to half a second carried over from the wait above, stays under the
    // interval. The further 1.5 seconds pass it. The scale is 0, so the timer has to run on
    // unscaled time.
    StepSeconds(1.0f);
    EXPECT_EQ(s->UnsavedChanges(), 1);
    EXPECT_FALSE(SavedGame::FromJson(LocalTextOnDisk()).record->IsLifeformDiscovered("Heru"));
    StepSeconds(1.5f);
    EXPECT_EQ(s->UnsavedChanges(), 0);
    EXPECT_TRUE(SavedGame::FromJson(LocalTextOnDisk()).record->IsLifeformDiscovered("Heru"));
    // The scale is global and would stop time for later tests.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GameSaverTest, TooShortIntervalNeverSavesEveryFrame) {
    LogCapture log;
    // An interval of 0 would make every frame due. The change is still pending after 0.5 seconds
    // and written by 1.5 seconds, so the service must be using a longer interval of its own.
    GameSaver* s = StartService([](GameSaver& g) { g.autosaveInterval = 0.0f; });
    EXPECT_TRUE(log.Contains("too short"));
    s->SaveDiscoveredLifeform("Heru", false);
    StepSeconds(0.5f);
    EXPECT_EQ(s->UnsavedChanges(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(s->UnsavedChanges(), 0);
}

TEST_F(GameSaverTest, FailedWriteStaysPendingAndIsRetried) {
    GameSaver* s = StartService();
    fs::path away = dir.string() + "-away";
    // With its directory gone the store cannot write, while the service keeps running on what it
    // holds in memory.
    fs::rename(dir, away);
    {
        LogCapture log;
        // True means that the score rose, not that it was written. The failed write shows in the
        // log and in the count.
        EXPECT_TRUE(s->SaveScore(9));
        EXPECT_TRUE(s->SaveDiscoveredLifeform("Heru", false));
        StepSeconds(2.5f);
        EXPECT_TRUE(log.Contains("GameSaver: the local saved game could not be written to disk"));
        EXPECT_GE(s->UnsavedChanges(), 1);
    }
    fs::rename(away, dir);
    // No further change is made. One more interval has to be enough for the autosave to write both
    // the score and the discovery.
    StepSeconds(2.5f);
    EXPECT_EQ(s->UnsavedChanges(), 0);
    std::optional<SavedGame> stored = SavedGame::FromJson(LocalTextOnDisk()).record;
    EXPECT_EQ(stored->Highscore, 9);
    EXPECT_TRUE(stored->IsLifeformDiscovered("Heru"));
}

TEST_F(GameSaverTest, PauseFocusLossQuitAndTeardownWritePendingChanges) {
    struct Case {
        const char* label;
        std::function<void()> trigger;
    };
    const std::vector<Case> cases = {
        {"pause", [&] { world->SetApplicationPaused(true); }},
        {"focus loss", [&] { world->SetApplicationFocus(false); }},
        {"quit", [&] { world->ApplicationQuit(); }},
        {"teardown", [&] { world.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameSaver* s = StartService();
        // The cases share one stored record, so each adds a name of its own. A repeated name would
        // be no change, and the newest one is expected at the end of the list.
        s->SaveJellyfish(std::string("J-") + c.label, false);
        // The teardown case destroys the service, so s must not be used after this; the check
        // reads the disk.
        c.trigger();
        EXPECT_TRUE(SavedGame::FromJson(LocalTextOnDisk()).record->UnlockedJellyfishes.back() ==
                    std::string("J-") + c.label);
    }
}

TEST_F(GameSaverTest, ResumeFocusGainAndEarlyPauseWriteNothing) {
    // Built without StartService, which would step the world and leave no moment before Start to
    // pause in.
    world = std::make_unique<engine::World>();
    GameSaver* s = world->CreateObject("GameSaver")->AddComponent<GameSaver>();
    MarkUnsaved();
    world->SetApplicationPaused(true);  // before Start: not ready yet
    EXPECT_FALSE(s->Ready());
    EXPECT_FALSE(MarkerReachedDisk());
    world->SetApplicationPaused(false);
    world->Step(kFrame);
    ASSERT_TRUE(s->Ready());
    MarkUnsaved();
    // Gives the coming pause a pending change to write.
    s->SaveDiscoveredLifeform("Heru", false);
    world->SetApplicationFocus(true);
    world->SetApplicationPaused(true);
    EXPECT_TRUE(MarkerReachedDisk()) << "the pause saved";
    // A new mark after the pause, so that a write during resume can be told from the one before.
    MarkUnsaved();
    world->SetApplicationPaused(false);
    EXPECT_FALSE(MarkerReachedDisk());
}

TEST_F(GameSaverTest, MergeWritesOnlyWhenItChangedAndAlwaysNotifies) {
    GameSaver* s = StartService();
    int notified = 0;
    auto id = s->OnSavedGameAppended.Add([&] { ++notified; });
    // A null record is ignored before listeners are told, so the count covers merges of actual
    // records.
    s->AppendToCurrentSavedGame(nullptr);
    EXPECT_EQ(notified, 0);

    // A copy of the current record brings nothing new. Listeners are still told, while the disk is
    // left alone.
    SavedGame same = s->CurrentSavedGame();
    MarkUnsaved();
    s->AppendToCurrentSavedGame(&same);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(MarkerReachedDisk()) << "nothing changed, nothing rewritten";

    SavedGame cloud;
    cloud.Highscore = 400;
    // An empty name and a repeat go in, and one name is expected in the stored record.
    cloud.DiscoveredLifeforms = {"Kotiri", "", "Kotiri"};
    cloud.Kohatoras = {SavedKohatora("p1", "Sun_2x2")};
    s->AppendToCurrentSavedGame(&cloud);
    EXPECT_EQ(notified, 2);
    std::optional<SavedGame> stored = SavedGame::FromJson(LocalTextOnDisk()).record;
    EXPECT_EQ(stored->Highscore, 400);
    EXPECT_EQ(stored->DiscoveredLifeforms, std::vector<std::string>{"Kotiri"});
    EXPECT_NE(s->CurrentSavedGame().GetSavedKohatora("p1"), nullptr);

    s->OnSavedGameAppended.Remove(id);
    s->AppendToCurrentSavedGame(&cloud);
    EXPECT_EQ(notified, 2);
}

TEST_F(GameSaverTest, DeleteLocalDataLeavesNoCopyUntilTheNextSave) {
    GameSaver* s = StartService();
    s->SaveScore(50);
    s->DeleteSavedGame(true, false);
    EXPECT_FALSE(PlayerPrefs::HasKey("Autosave_V2"));
    // The record in memory starts afresh as well, which is why a score of 3 is accepted below
    // although 50 was reached before.
    EXPECT_EQ(s->CurrentSavedGame().Highscore, 0);
    EXPECT_EQ(s->CurrentSavedGame().Version, kAppVersion);
    s->SaveScore(3);
    EXPECT_EQ(SavedGame::FromJson(LocalTextOnDisk()).record->Highscore, 3);
}

TEST_F(GameSaverTest, CreatedWithoutASceneItIsSaneAndKeptAcrossLoads) {
    world = std::make_unique<engine::World>();
    // No service has been placed in this world, so asking for the instance has to create one.
    GameSaver* s = GameSaver::Instance();
    ASSERT_NE(s, nullptr);
    // A service created from code runs on its defaults; the 2 seconds used elsewhere come from
    // StartService.
    EXPECT_GE(s->autosaveInterval, 10.0f);
    EXPECT_FALSE(s->enableCloudSaving);
    world->Step(kFrame);
    EXPECT_TRUE(s->Ready());
    EXPECT_EQ(s->gameObject().sceneHandle(), world->scenes().persistentSceneHandle());

    // Destroys the first service, so the placed one is not a second service beside it.
    Restart();
    world = std::make_unique<engine::World>();
    GameSaver* placed = world->CreateObject("Saver")->AddComponent<GameSaver>();
    EXPECT_EQ(placed->gameObject().sceneHandle(), world->scenes().persistentSceneHandle())
        << "a service placed in a scene keeps itself too";
}

// A child process saves the record in a loop and is killed at random moments: the stored record must
// always read back whole, as one of the states the child saved.
TEST(GameSaverKill, StoredRecordAlwaysReadsBack) {
    char tmpl[] = "/tmp/gamesaver-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    engine::Application::SetVersion("1.3.0");
    // A fixed seed gives the same random draws on every run.
    std::mt19937 rng(99);
    int previous = 0;
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(KillDuringSaves(rng, [&](const std::function<void()>& saved) {
            // _exit ends the child without running exit handlers or test cleanup inherited from
            // the parent. The codes 2, 3 and 4 tell which step failed.
            if (!PlayerPrefs::Open(dir)) _exit(2);
            engine::World w;
            GameSaver* s = w.CreateObject("GameSaver")->AddComponent<GameSaver>();
            w.Step(kFrame);
            // Continues from the stored score, so each round builds on what survived the last
            // kill.
            int i = s->CurrentSavedGame().Highscore;
            for (;;) {
                ++i;
                // Two counted changes come before the score save that writes them. Every completed
                // save therefore holds as many lifeforms and pieces as its score: at 7 there are
                // L1 to L7 and seven pieces.
                s->SaveDiscoveredLifeform("L" + std::to_string(i), false);
                s->SaveNewKohatoraWithUsage("Sun_2x2", 112090605, "L" + std::to_string(i));
                if (!s->SaveScore(i)) _exit(3);
                // SaveScore returns true even when the write fails, so the count is what proves
                // that the record reached the disk.
                if (s->UnsavedChanges() != 0) _exit(4);
                saved();
            }
        }));

        // The parent opens the store after the child is gone and closes it again before the next
        // round, so the two do not hold it at the same time.
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        std::string text = PlayerPrefs::GetString("Autosave_V2");
        SavedGameReadResult r = SavedGame::FromJson(text);
        ASSERT_TRUE(r.record) << r.error;
        // Empty lists show that the record was whole, and not made readable by dropping or
        // correcting parts.
        EXPECT_TRUE(r.issues.empty());
        EXPECT_TRUE(r.repairs.empty());
        const SavedGame& g = *r.record;
        ASSERT_GT(g.Highscore, previous) << "each round completes at least one save, and none goes back";
        // A record mixed from two saves would break this match between the score and the list
        // sizes.
        ASSERT_EQ(g.DiscoveredLifeforms.size(), static_cast<size_t>(g.Highscore));
        ASSERT_EQ(g.Kohatoras.size(), static_cast<size_t>(g.Highscore));
        for (int i = 1; i <= g.Highscore; ++i)
            ASSERT_EQ(g.DiscoveredLifeforms[i - 1], "L" + std::to_string(i));
        previous = g.Highscore;
        PlayerPrefs::Close();
    }
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
