/*
 * Runs the same checks of cloud saving against two backends, the saved-game files and the
 * key-value store. A test puts data into the cloud, starts a saver in a new world, steps frames so
 * that delayed answers arrive, and then compares the record in memory, the local preferences and
 * the cloud. The services and stores are process-wide, so Fresh brings them to a known state
 * first. Cloud contents and scripted answers must be set after Fresh, which clears them, and
 * before Start, which already signs in and loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/GameServices.h"
#include "game/Services/GameSaving/CloudSaver.h"
#include "game/Services/GameSaving/GPGSGameSavingBinaryFormatter.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tests/support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace Deeplume::Services::GameSaving;
using engine::CloudKeyValueStore;
using engine::GameServices;
using engine::GameServicesOperation;
using engine::GameServicesStatus;
using engine::PlayerPrefs;

// The records are chosen so that a merge differs from each source: the local one has the lower
// score and Heru, the cloud one the higher score, an older version and Kotiri.
const std::string kLocal = R"({"Version":130,"Highscore":50,"DiscoveredLifeforms":["Heru"]})";
const std::string kCloud = R"({"Version":125,"Highscore":900,"DiscoveredLifeforms":["Kotiri"]})";
const std::string kOtherDevice = R"({"Version":130,"Highscore":10,"UnlockedJellyfishes":["Rimakopi"]})";
// Version 140 is above the 130 of the app set up in Fresh, so this record must be left alone. Its
// score and lifeform would betray a merge.
const std::string kNewer = R"({"Version":140,"Highscore":5000,"DiscoveredLifeforms":["Nanakia"]})";

class CloudSavingTest : public testsupport::Sandbox, public ::testing::WithParamInterface<CloudBackend> {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { world.reset(); }
    // A device with a local record, a player signed in before, and an empty cloud.
    void Fresh() {
        // The world goes first, so no saver from an earlier run is alive while the services and
        // preferences under it are reset.
        world.reset();
        GameServices::Reset();
        CloudKeyValueStore::Reset();
        // Saved games are files in this folder; one left from an earlier case would be loaded as
        // if this case had put it there.
        fs::remove_all(dir / GameServices::kFolderName);
        engine::Application::SetVersion("1.3.0");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetBool("LegacySaveDataConverted", true);
        PlayerPrefs::SetString("Autosave_V2", kLocal);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Gives the silent sign-in a player to find.
        ASSERT_TRUE(GameServices::RememberPlayer("player-1"));
    }
    bool KeyValue() const { return GetParam() == CloudBackend::KeyValueStore; }
    // Both backends store the record under the name that the local preferences use as well,
    // Autosave_V2.
    void PutCloud(const std::string& text) {
        if (KeyValue()) {
            CloudKeyValueStore::SetString("Autosave_V2", text);
        } else {
            GameServices::PutSavedGame("Autosave_V2", text);
        }
    }
    // Returns the stored bytes as they are, which lets a test demand that the cloud was not
    // touched at all. Empty when nothing is stored.
    std::optional<std::string> Cloud() {
        return KeyValue() ? CloudKeyValueStore::GetString("Autosave_V2")
                          : GameServices::SavedGameBytes("Autosave_V2");
    }
    // Empty both when the cloud holds nothing and when its text gives no record, so callers assert
    // on it before reading fields.
    std::optional<SavedGame> CloudRecord() {
        std::optional<std::string> t = Cloud();
        return t ? SavedGame::FromJson(*t).record : std::nullopt;
    }
    // Delayed service answers need these steps; without them a test would look at the state before
    // the answer.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
    }
    // The service as the start-up scene holds it, then the sign-in as the game scene makes it.
    GameSaver* Start() {
        world = std::make_unique<engine::World>();
        engine::SceneObject* o = world->CreateObject("GameSaver");
        // The object stays inactive until the fields below are set, because the saver reads its
        // backend and flags when it wakes.
        o->SetActive(false);
        saver = o->AddComponent<GameSaver>();
        saver->enableCloudSaving = true;
        saver->cloudBackend = KeyValue() ? 1 : 0;
        saver->gameDatabase = engine::AssetRef{""};
        o->SetActive(true);
        Frames(1);
        // The saved-game files belong to a player, so their cloud saver starts only after a
        // successful sign-in. The key-value store needs none: activating the saver is enough, as
        // the key deletion test shows.
        GameServices::SignInSilently([this](GameServicesStatus status) {
            if (status == GameServicesStatus::Success && !KeyValue()) saver->InitializeCloudSaver();
        });
        // Lets the sign-in and the first load finish, so in the usual case the merge is done when
        // Start returns.
        Frames(8);
        return saver;
    }
    SavedGame& Current() { return saver->CurrentSavedGame(); }
    // Saves the preferences first, then parses what they hold. It shows what the saver has handed
    // over, not whether the saver flushed it itself.
    std::optional<SavedGame> LocalOnDisk() {
        PlayerPrefs::Save();
        return SavedGame::FromJson(PlayerPrefs::GetString("Autosave_V2")).record;
    }

    std::unique_ptr<engine::World> world;
    // Owned by the world through its scene object, so the pointer is dead after world.reset()
    // until the next start sets it again.
    GameSaver* saver = nullptr;
};

TEST_P(CloudSavingTest, FirstSignInWithAnEmptyCloudWritesItAtTheNextSave) {
    Start();
    ASSERT_TRUE(saver->CurrentCloudSaver());
    // With the files backend an empty cloud still counts as initialized; with the key-value store
    // the answer has to match the store's own state.
    EXPECT_EQ(saver->CurrentCloudSaver()->IsInitialized, !KeyValue() || CloudKeyValueStore::IsInitialized());
    // Sixty beats the local fifty, so the score changes and there is something to save.
    saver->SaveScore(60);
    Frames(4);
    std::optional<SavedGame> cloud = CloudRecord();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->Highscore, 60);
    // Heru was only in the local record, so the whole record was written and not just the new
    // score.
    EXPECT_TRUE(cloud->IsLifeformDiscovered("Heru"));
}

TEST_P(CloudSavingTest, CloudCopyIsMergedWithTheLocalOneAndWrittenBack) {
    PutCloud(kCloud);
    int appended = 0;
    Start();
    saver->OnSavedGameAppended.Add([&] { ++appended; });
    Frames(4);
    // Scores 50 and 900 give the higher one, the lifeforms are joined, and the version stays at
    // the app's 130 instead of falling to the cloud's 125.
    EXPECT_EQ(Current().Highscore, 900);
    EXPECT_TRUE(Current().IsLifeformDiscovered("Heru"));
    EXPECT_TRUE(Current().IsLifeformDiscovered("Kotiri"));
    EXPECT_EQ(Current().Version, 130);
    EXPECT_TRUE(LocalOnDisk()->IsLifeformDiscovered("Kotiri"));
    std::optional<SavedGame> cloud = CloudRecord();
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->IsLifeformDiscovered("Heru")) << "the merged record went back to the cloud";
}

// What this app must not replace stays as it was, whatever is saved later.
TEST_P(CloudSavingTest, CloudRecordsThisAppCannotTakeAreNeverOverwritten) {
    // An empty script means that the stored text alone is the obstacle.
    struct Case {
        const char* what;
        std::string stored;
        std::function<void()> script;
    };
    const std::vector<Case> cases = {
        {"a newer app's record", kNewer, nullptr},
        {"text that is not a record", "{\"Version\":13", nullptr},
        {"a load that failed", kCloud,
         [this] {
             if (KeyValue()) {
                 CloudKeyValueStore::ScriptInitialization("iCloud unavailable");
             } else {
                 // Scripted answers are used up in order: the first open gets a default one and
                 // the second fails with a network error, so the failure strikes after a good
                 // start.
                 GameServices::ScriptNext(GameServicesOperation::OpenSavedGame, {});
                 GameServices::ScriptNext(GameServicesOperation::OpenSavedGame,
                                          {GameServicesStatus::NetworkError, 0});
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not per case, so each round resets the state itself.
        Fresh();
        PutCloud(c.stored);
        // Placed between Fresh, which would wipe the script, and Start, which uses it up.
        if (c.script) c.script();
        engine::Log::SetQuiet(true);
        Start();
        saver->SaveScore(70);
        saver->SaveJellyfish("Kirimiru", true);
        Frames(6);
        engine::Log::SetQuiet(false);
        // Compared as raw text, so even rewriting the same record in another form would fail.
        EXPECT_EQ(Cloud(), c.stored);
        EXPECT_FALSE(Current().IsLifeformDiscovered("Nanakia")) << "nothing newer is merged";
        // Seventy and not 900 or 5000: the local score rose from 50, and none came in from the
        // cloud.
        EXPECT_EQ(LocalOnDisk()->Highscore, 70) << "local saving goes on";
    }
}

TEST_P(CloudSavingTest, ConflictingCopiesAreBothMerged) {
    if (KeyValue()) GTEST_SKIP() << "the key-value store has no file conflicts";
    PutCloud(kCloud);
    // Sets a second version beside the stored one, as when two devices saved without seeing each
    // other. The merge then has three sources with scores 50, 900 and 10.
    GameServices::ScriptSavedGameConflict("Autosave_V2", kOtherDevice);
    Start();
    Frames(4);
    EXPECT_EQ(Current().Highscore, 900);
    EXPECT_TRUE(Current().IsLifeformDiscovered("Kotiri"));
    EXPECT_EQ(Current().UnlockedJellyfishes, std::vector<std::string>{"Rimakopi"})
        << "the other device's copy too";
    std::optional<SavedGame> cloud = CloudRecord();
    ASSERT_TRUE(cloud);
    // The cloud must end up with the joined record too, or the copy that lost the conflict would
    // be gone for other devices.
    EXPECT_EQ(cloud->UnlockedJellyfishes, std::vector<std::string>{"Rimakopi"});
    EXPECT_TRUE(cloud->IsLifeformDiscovered("Heru"));
}

TEST_P(CloudSavingTest, AnswerAfterSignOutIsDropped) {
    if (KeyValue()) GTEST_SKIP() << "the key-value store belongs to the device, not to a signed-in player";
    PutCloud(kCloud);
    // The delay of 6 holds the read back beyond the frames that Start steps, so the sign-out falls
    // between request and answer.
    GameServices::ScriptNext(GameServicesOperation::ReadSavedGame, {GameServicesStatus::Success, 6});
    world = nullptr;
    Start();  // the first read is under way
    GameServices::SignOut();
    // Ten frames are more than the delay, so the late answer has had its chance to arrive.
    Frames(10);
    EXPECT_FALSE(Current().IsLifeformDiscovered("Kotiri"))
        << "the answer was for a player no longer signed in";
    EXPECT_FALSE(saver->CurrentCloudSaver()->IsInitialized);
    // Another player is now remembered, but the cloud saver was not initialized again. The new
    // score must therefore stay out of the cloud, where the first player's record still lies.
    ASSERT_TRUE(GameServices::RememberPlayer("player-2"));
    saver->SaveScore(80);
    Frames(4);
    EXPECT_EQ(Cloud(), kCloud);
}

TEST_P(CloudSavingTest, OlderCloudLayoutsAreConvertedAndMerged) {
    if (KeyValue()) {
        // This layout has no record, just one key for each thing owned. RangaRanga appears under
        // two keys and in the old spelling.
        for (const char* key :
             {"5Heru", "Kirimiru", "1PMU", "2TASU", "5RangaRanga", "6RangaRanga", "5Anahera"})
            CloudKeyValueStore::SetString(key, "1");
    } else {
        LegacyGPGSSavedGame legacy;
        legacy.discoveredFauna = {"Heru", "RangaRanga", "Anahera"};
        legacy.unlockedJellyfishes = {"Kirimiru"};
        legacy.unlockedAbilities = {"PM"};
        legacy.thirdAbilitySlotUnlocked = true;
        // The old file is called Autosave, so the current name stays empty and any record found
        // there later was written by the saver.
        GameServices::PutSavedGame("Autosave", GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(legacy));
    }
    engine::Log::SetQuiet(true);
    Start();
    Frames(4);
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(Current().IsLifeformDiscovered("Rangaranga"));
    EXPECT_TRUE(Current().IsLifeformDiscovered("Heru"));
    EXPECT_EQ(Current().UnlockedJellyfishes, std::vector<std::string>{"Kirimiru"});
    EXPECT_TRUE(Current().IsAbilityUnlocked("Magnet"));
    EXPECT_EQ(Current().UsableAbilitySlots, 3);
    // Taken after the first conversion, as the value that the second one must not exceed.
    const size_t pieces = Current().Kohatoras.size();
    std::optional<SavedGame> cloud = CloudRecord();
    ASSERT_TRUE(cloud) << "the merged record is written in the current layout";
    EXPECT_TRUE(cloud->IsLifeformDiscovered("Rangaranga"));

    // A later sign-in reads the old layout again: nothing is multiplied.
    saver->InitializeCloudSaver();
    if (KeyValue()) Frames(1);
    Frames(8);
    EXPECT_EQ(Current().Kohatoras.size(), pieces);
}

// The old keys go only once the current record is in the store, and only when the service is told to.
TEST_P(CloudSavingTest, OldKeyValueKeysAreDeletedOnlyAfterTheRecordIsWritten) {
    if (!KeyValue()) GTEST_SKIP() << "no cloud data is ever deleted from the saved-game files";
    // Both settings run the same steps, so the final check proves that the flag alone decides
    // whether the keys go.
    for (bool deleteLegacy : {false, true}) {
        SCOPED_TRACE(deleteLegacy ? "delete flag set" : "delete flag clear");
        Fresh();
        const std::vector<std::string> keys = {"5Heru", "Kirimiru", "1PMU", "2TASU"};
        for (const std::string& key : keys) CloudKeyValueStore::SetString(key, "1");
        // A newer app's record: the legacy part still merges, but nothing is written, so nothing goes.
        PutCloud(kNewer);
        // Start is not used here because the delete flag has to be set before the object wakes.
        world = std::make_unique<engine::World>();
        engine::SceneObject* o = world->CreateObject("GameSaver");
        o->SetActive(false);
        saver = o->AddComponent<GameSaver>();
        saver->enableCloudSaving = true;
        saver->cloudBackend = 1;
        saver->deleteCloudLegacySaveData = deleteLegacy;
        saver->gameDatabase = engine::AssetRef{""};
        o->SetActive(true);
        Frames(4);
        EXPECT_TRUE(Current().IsLifeformDiscovered("Heru"));
        EXPECT_EQ(Current().UsableAbilitySlots, 3);
        EXPECT_TRUE(Current().IsAbilityUnlocked("Magnet"));
        for (const std::string& key : keys) EXPECT_TRUE(CloudKeyValueStore::HasKey(key)) << key;
        EXPECT_EQ(Cloud(), kNewer);

        // An older record takes the place of the newer one, which removes the bar to writing. The
        // next initialization merges it, writes the result and may then delete the old keys.
        CloudKeyValueStore::SetString("Autosave_V2", kCloud);
        saver->InitializeCloudSaver();
        Frames(4);
        EXPECT_TRUE(Current().IsLifeformDiscovered("Kotiri"));
        // With the flag set each key must be gone, and with it clear each must still be there.
        for (const std::string& key : keys) EXPECT_EQ(CloudKeyValueStore::HasKey(key), !deleteLegacy) << key;
        EXPECT_TRUE(CloudRecord()->IsLifeformDiscovered("Heru"));
    }
}

TEST_P(CloudSavingTest, BinaryRecordOfVersion120IsReadAndWrittenBackAsJson) {
    if (KeyValue()) GTEST_SKIP() << "only the saved-game files held binary records";
    SavedGame old;
    old.Version = 120;
    old.Highscore = 300;
    old.DiscoveredLifeforms = {"Kotiri"};
    // The binary bytes lie under the same name as the JSON text, so the loader has to tell the two
    // forms apart by content.
    PutCloud(GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(old));
    engine::Log::SetQuiet(true);
    Start();
    Frames(4);
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(Current().IsLifeformDiscovered("Kotiri"));
    std::optional<std::string> text = Cloud();
    ASSERT_TRUE(text);
    // A leading brace shows that the binary bytes were replaced by JSON text after the merge.
    EXPECT_EQ(text->front(), '{');
}

// Each test runs once per backend. The function gives readable suffixes instead of 0 and 1; they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CloudSavingTest,
                         ::testing::Values(CloudBackend::SavedGames, CloudBackend::KeyValueStore),
                         [](const auto& info) {
                             return info.param == CloudBackend::SavedGames ? "SavedGames" : "KeyValueStore";
                         });

}  // namespace
