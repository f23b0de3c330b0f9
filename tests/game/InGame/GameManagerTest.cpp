/*
 * Drives the game hub through a real World that is stepped by hand in fixed frames, and checks
 * what one run leaves behind from start to reset. The fixture prepares content, achievement ids
 * and sounds, then opens a world. Every test but the last calls MakeHub for a tagged object
 * holding the hub and its neighbours, calls hub methods, steps frames and reads the outcome from
 * fields, labels, preferences, audio or services. Event order is read from a journal that
 * RunListener fills. Preferences outlive a world, so a test that needs a fresh start clears them
 * before NewWorld and MakeHub.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManifest.h"
#include "engine/input/Input.h"
#include "engine/pool/Pools.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/Tweens.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Wildlife/Wildlife.h"
#include "engine/ui/UILabel.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

namespace fs = std::filesystem;
using namespace engine;

namespace hubtest {

// One list for the whole process, so entries from different events keep their true order. It would
// also carry over from one test to the next, which is why SetUp clears it and some tests clear it
// again after start-up.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Subscribes to the hub's lists when enabled, as the game's listeners do, and notes what it saw.
class RunListener : public Component {
public:
    // The hub is used without a null check, so it has to be findable by the time this runs.
    // MakeHub sees to that by adding the listener after the hub, to an object that is still
    // inactive.
    void OnEnable() override {
        GameManager* hub = GameManager::Instance();
        hub->OnGameOver.Add(this, &RunListener::GameOverSeen);
        hub->OnGameRestartRequest.Add(this, &RunListener::RestartRequestSeen);
        hub->OnGameReset.Add(this, &RunListener::ResetSeen);
        Tovek::Events::EventManager::AddListener(this, &RunListener::EventReset);
    }
    void OnDisable() override {
        // Asked before the hub is looked up, so during a quit or pause the lists stay as they are
        // and no hub pointer is used.
        if (GameManager::ApplicationIsQuittingOrPausing()) return;
        GameManager* hub = GameManager::Instance();
        hub->OnGameOver.Remove(this, &RunListener::GameOverSeen);
        hub->OnGameRestartRequest.Remove(this, &RunListener::RestartRequestSeen);
        hub->OnGameReset.Remove(this, &RunListener::ResetSeen);
        Tovek::Events::EventManager::RemoveListener(this, &RunListener::EventReset);
    }
    // Notes the flag as it stands during the call. An entry with gameOver=0 therefore proves that
    // listeners are told before the hub marks the run as over.
    void GameOverSeen() {
        Journal().push_back(std::string("OnGameOver gameOver=") +
                            (GameManager::Instance()->gameOver ? "1" : "0"));
    }
    void RestartRequestSeen() { Journal().push_back("OnGameRestartRequest"); }
    // Notes the score during the call, so score=0 shows that the hub cleared it before telling its
    // listeners.
    void ResetSeen() {
        GameManager* hub = GameManager::Instance();
        Journal().push_back("OnGameReset score=" + std::to_string(hub->curScore));
    }
    void EventReset(const Tovek::Events::EventGameReset&) { Journal().push_back("EventGameReset"); }
};
TEST_COMPONENTS(RunListener);

}  // namespace hubtest

using hubtest::Journal;
using hubtest::RunListener;

namespace {
// One step at 60 frames per second; Seconds converts durations with the same value.
constexpr float kFrame = 1.0f / 60.0f;

// Holds the world and plain pointers into it. Those pointers are filled by MakeHub and belong to
// the world, so after NewWorld they are stale until MakeHub runs again.
class GameManagerTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Journal().clear();
        UseOwnContent({"database", "services"});
        // These two files serve the full reset test: the crab that it spawns from a pool, and the
        // chunk S0 whose child TutorialChunk it looks up by name.
        WriteContent("templates/Crab.json", R"({"objects":[{"name":"Crab"}]})");
        WriteContent("scenes/S0.json",
                     R"({"objects":[{"name":"S0","components":[{"type":"Chunk","chunkType":20}],
                                                   "children":[{"name":"TutorialChunk"}]}]})");
        AchievementsIds::Load();
        // Sounds without a device: the audio system still takes the parts in turn and keeps the music
        // clock, which is what the tests observe.
        SoundManifest sounds;
        sounds.items.push_back({"Theme", "Music", 1.0f, true, {{"theme.wav", 10.0f}}});
        // Three parts let a test count plays by the part that comes next: after one play the next
        // is part 1, after two it is part 2.
        sounds.items.push_back(
            {"Gameover", "SFX", 1.0f, false, {{"g0.wav", 1.0f}, {"g1.wav", 1.0f}, {"g2.wav", 1.0f}}});
        // The folder has to exist before the manifest is saved into it, and both are done before
        // NewWorld hands the folder to the audio system.
        fs::create_directories(SoundDir());
        std::string error;
        // A failure here leaves SetUp before a world exists. googletest then skips the test body
        // but still calls TearDown, where resetting the empty pointer does nothing.
        ASSERT_TRUE(sounds.Save(SoundDir() / SoundManifest::kFileName, error)) << error;
        NewWorld();
    }
    void TearDown() override { world.reset(); }
    // Where the hub's test sounds are described; no device plays them.
    fs::path SoundDir() const { return dir / "sounds"; }

    // The hub's object as the game scene has it: window controller and tutorial manager beside the hub.
    // The window controller sits beside the hub but only answers the hub's events with `withWindows`:
    // the hub's own tests drive the run by hand.
    GameManager* MakeHub(bool mustPlayTutorial = false, bool withListener = false, bool withWindows = false) {
        SceneObject* o = world->CreateObject("Manager");
        o->tag = "GameManager";
        // Kept inactive until the parts are attached and their fields set, so that enabling finds
        // the object complete, with the tutorial flags already chosen.
        o->SetActive(false);
        tutorial = o->AddComponent<TutorialManager>();
        tutorial->MustPlayIntroTutorial = mustPlayTutorial;
        tutorial->inTutorial = false;
        ui = o->AddComponent<UserInterfaceController>();
        ui->SetEnabled(withWindows);
        // The display's score label and the star button's label, which the hub's changes reach.
        scoreLabel = world->CreateObject("Score")->AddComponent<UILabel>();
        ui->scoreLbl = scoreLabel;
        SceneObject* star = world->CreateObject("StarButton");
        starLabel = star->AddComponent<UILabel>();
        StarButton* button = star->AddComponent<StarButton>();
        button->starsLbl = starLabel;
        // Completes the chain from window controller to star button to label, through which a test
        // can tell whether a change of stars was shown.
        ui->starButton = button;
        hub = o->AddComponent<GameManager>();
        if (withListener) o->AddComponent<RunListener>();
        o->SetActive(true);
        // One step lets the start-up work happen, so callers can check its results, such as the
        // start gift, straight after MakeHub.
        world->Step(kFrame);
        return hub;
    }
    // A new game scene in a new world (the old world goes first: one world is current at a time).
    void NewWorld() {
        // The explicit reset matters: a plain assignment would run make_unique first and destroy
        // the old world only afterwards, so two worlds would overlap.
        world.reset();
        world = std::make_unique<World>();
        AudioSystem::Get().SetSoundFolder(SoundDir());
    }
    // The part of "Gameover" that the next play takes: 1 right after the hub played it once.
    static int NextGameoverPart() { return AudioSystem::Get().Play("Gameover").part; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Rounds to the nearest whole frame, since plain truncation could lose one to float error. 0.6
    // s gives 36 steps and 30.5 s gives 1830.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Writes the balance straight to its preference, so a test can begin from any amount without
    // the doubling and the cap of GiveStars.
    static void SetStars(int n) { PlayerPrefs::SetInt("Stars", n); }

    int GamesPlayed() const { return Ombrel::Instance()->gamesPlayed; }
    bool Unlocked(const std::string& id) {
        // An id for which the service returns nothing counts as locked, because the empty result
        // is tested before it is read.
        auto a = GameServices::Achievement(id);
        return a && a->completed;
    }

    // Owns every object the tests create, including those behind the pointers below.
    std::unique_ptr<World> world;
    GameManager* hub = nullptr;
    UserInterfaceController* ui = nullptr;
    UILabel* scoreLabel = nullptr;
    UILabel* starLabel = nullptr;
    TutorialManager* tutorial = nullptr;
};
}  // namespace

TEST_F(GameManagerTest, InstanceIsTheHubOnTheTaggedObject) {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    MakeHub();
    EXPECT_EQ(GameManager::Instance(), hub);
    // The object is gone within this call, without a step. A lookup that held on to its first
    // answer would fail on the next line, and again once the second hub is made.
    world->DestroyImmediate(&hub->gameObject());
    EXPECT_EQ(GameManager::Instance(), nullptr);
    MakeHub();
    EXPECT_EQ(GameManager::Instance(), hub) << "a new game scene's hub is found again";
    EXPECT_NE(hub->ChunkLoader(), nullptr);
    EXPECT_GT(hub->Wildlife()->Lifeforms().size(), 0u)
        << "the registry is built from the database's lifeforms";
}

TEST_F(GameManagerTest, StartGiftIsGivenOnceAndOnlyToAnEmptyWallet) {
    struct Case {
        bool offeredBefore;
        int starsBefore;
        int starsAfter;
        bool offeredAfter;
    };
    // The gift of 5 needs both a false SGO and a balance of 0. In the last row the 3 stars block
    // it and SGO stays false, so the offer is not used up.
    const Case cases[] = {{false, 0, 5, true}, {true, 0, 0, true}, {false, 3, 3, false}};
    for (const Case& c : cases) {
        // Clears what the previous row left. The row's values must then be in place before
        // MakeHub, because the gift is decided while the hub starts.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetBool("SGO", c.offeredBefore);
        SetStars(c.starsBefore);
        NewWorld();
        MakeHub();
        EXPECT_EQ(Wallet::Stars(), c.starsAfter) << c.offeredBefore << " " << c.starsBefore;
        EXPECT_EQ(PlayerPrefs::GetBool("SGO", false), c.offeredAfter)
            << c.offeredBefore << " " << c.starsBefore;
    }
    // Given, then spent down to nothing: no second gift.
    PlayerPrefs::DeleteAll();
    NewWorld();
    MakeHub();
    ASSERT_EQ(Wallet::Stars(), 5);
    Wallet::ConsumeStars(5);
    // The preferences survive the change of world, so this second start finds SGO true and leaves
    // the balance at 0.
    NewWorld();
    MakeHub();
    EXPECT_EQ(Wallet::Stars(), 0);
    EXPECT_TRUE(PlayerPrefs::GetBool("SGO", false));
}

TEST_F(GameManagerTest, GiveStarsDoublesAndCapsAt999) {
    // Marks the start gift as already offered, so that MakeHub does not add 5 stars of its own.
    PlayerPrefs::SetBool("SGO", true);
    MakeHub();
    struct Case {
        int balance;
        int amount;
        int expected;
        bool labelsRefreshed;
    };
    // A positive amount gives the smaller of 999 and balance + 2 * amount: 100 and 3 make 106,
    // while 995 and 3 would make 1001 and stop at 999. Zero, negative amounts and a full wallet
    // change nothing and leave the labels alone. In the last row the doubled amount, 4000000000,
    // would not fit a 32-bit int.
    const Case cases[] = {
        {100, 0, 100, false},
        {100, -3, 100, false},
        {100, 3, 106, true},
        {995, 3, 999, true},
        {997, 1, 999, true},
        {998, 1, 999, true},
        {998, 5, 999, true},
        {999, 1, 999, false},
        {999, 40, 999, false},
        {0, 499, 998, true},
        {0, 500, 999, true},
        {10, 2000000000, 999, true},  // a huge grant caps instead of overflowing when doubled
    };
    for (const Case& c : cases) {
        SetStars(c.balance);
        // A text that no balance produces, so even a refresh that shows the same number as before
        // would be noticed.
        starLabel->SetText("-");
        hub->GiveStars(c.amount);
        EXPECT_EQ(Wallet::Stars(), c.expected) << c.balance << " + " << c.amount;
        EXPECT_EQ(starLabel->text() != "-", c.labelsRefreshed) << c.balance << " + " << c.amount;
    }
}

TEST_F(GameManagerTest, SurvivorAchievementsOncePerRunAndAgainAfterAReset) {
    MakeHub();
    GameServices::SignInInteractively([](GameServicesStatus) {});
    // The answer to the sign-in comes with a later step, so one frame passes before the signed-in
    // state is required.
    Frames(1);
    ASSERT_TRUE(GameServices::IsSignedIn());
    // Adds points one at a time, as play does, so each threshold is met by a single increase and
    // not jumped over.
    auto score = [&](int points) {
        for (int i = 0; i < points; ++i) hub->IncreaseScore();
        Frames(1);  // the service answers on the next frame
    };
    score(19);
    EXPECT_FALSE(hub->hasReportedNoviceSurvivorAchievement);
    EXPECT_FALSE(Unlocked(AchievementsIds::noviceSurvivor()));
    // The 20th point is the first that reports the novice achievement; 19 was not enough.
    score(1);
    EXPECT_TRUE(hub->hasReportedNoviceSurvivorAchievement);
    EXPECT_TRUE(Unlocked(AchievementsIds::noviceSurvivor()));
    EXPECT_FALSE(Unlocked(AchievementsIds::veteranSurvivor()));
    // 19 + 1 + 89 makes 109, which is past the veteran threshold and still short of the elite one.
    score(89);
    EXPECT_EQ(hub->curScore, 109);
    EXPECT_EQ(scoreLabel->text(), "109");
    EXPECT_TRUE(Unlocked(AchievementsIds::veteranSurvivor()));
    EXPECT_FALSE(hub->hasReportedEliteSurvivorAchievement);

    hub->showGameOver = true;
    hub->IncreaseScore();
    EXPECT_EQ(hub->curScore, 109) << "the game-over display freezes the score";
    EXPECT_EQ(scoreLabel->text(), "109");
    hub->showGameOver = false;

    // With nothing loading, the request is carried out by the next step. It clears the per-run
    // flags as well as the score, which lets the 20 points below report again.
    hub->CheckSafeRestart();
    Frames(1);
    EXPECT_EQ(hub->curScore, 0);
    EXPECT_FALSE(hub->hasReportedNoviceSurvivorAchievement);
    EXPECT_FALSE(hub->hasReportedVeteranSurvivorAchievement);
    score(20);
    EXPECT_TRUE(hub->hasReportedNoviceSurvivorAchievement) << "the next run reports it again";
    EXPECT_FALSE(hub->hasReportedVeteranSurvivorAchievement);
}

TEST_F(GameManagerTest, MinuteTimerCountsOnlyPlayedSecondsAndCarriesThemAcrossRuns) {
    PlayerPrefs::SetInt("TP", 7);
    MakeHub();
    EXPECT_EQ(hub->TimePlayed, 7);
    // Play until 30 seconds are counted.
    for (int i = 0; i < 60 * 40 && hub->SecondsToNextMinute() > 30; ++i) Frames(1);
    // The loop above gives up after 2400 frames, about 40 s of play, so a timer that stands still
    // fails here and does not hang the test.
    ASSERT_EQ(hub->SecondsToNextMinute(), 30);

    // The run ends; the game-over screen, a pause and the tutorial count nothing.
    hub->GameOver();
    Seconds(10);
    EXPECT_EQ(hub->SecondsToNextMinute(), 30) << "game over";
    // Clears just the flag in place of a full restart, so the 30 counted seconds have to survive
    // on their own.
    hub->gameOver = false;
    hub->PauseGame();
    Seconds(10);
    engine::Time::SetTimeScale(1.0f);  // a window that stops time itself: the flag alone must hold it
    Seconds(5);
    EXPECT_EQ(hub->SecondsToNextMinute(), 30) << "paused";
    hub->ResumeGame();
    tutorial->inTutorial = true;
    Seconds(10);
    EXPECT_EQ(hub->SecondsToNextMinute(), 30) << "in the tutorial";
    tutorial->inTutorial = false;
    EXPECT_EQ(hub->TimePlayed, 7);

    // The next run's first 30 seconds complete the minute.
    Seconds(30.5f);
    // The extra half second leaves room for rounding at the minute's edge. TimePlayed goes from 7
    // to 8, is stored at once, and the countdown starts again near 60, hence the check for at
    // least 59.
    EXPECT_EQ(hub->TimePlayed, 8);
    EXPECT_EQ(PlayerPrefs::GetInt("TP", 0), 8);
    EXPECT_GE(hub->SecondsToNextMinute(), 59);
}

TEST_F(GameManagerTest, GameOverRaisesFirstThenEndsTheRunOnce) {
    MakeHub(false, true);
    // Runs for 10 s, far longer than this test, so it can only be gone afterwards because GameOver
    // stopped it.
    engine::Tween::Value(0.0f, 1.0f, 10.0f, [](float) {});
    AudioSystem::Get().PlayMusic("Theme");
    Frames(1);
    ASSERT_TRUE(AudioSystem::Get().IsMusicPlaying());
    ASSERT_EQ(engine::Tweens::Get().ActiveCount(), 1);

    hub->GameOver();
    EXPECT_EQ(Journal(), std::vector<std::string>{"OnGameOver gameOver=0"});
    EXPECT_TRUE(hub->gameOver);
    EXPECT_EQ(engine::Tweens::Get().ActiveCount(), 0);
    EXPECT_EQ(GamesPlayed(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GP", 0), 1);
    EXPECT_FALSE(AudioSystem::Get().IsMusicPlaying());
    // Asking also plays the sound: the hub took part 0 and this call takes part 1. If the second
    // GameOver played it again, the later check would find the turn moved past part 2.
    EXPECT_EQ(NextGameoverPart(), 1);

    hub->GameOver();  // a second death in the same run
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(GamesPlayed(), 1);
    EXPECT_EQ(NextGameoverPart(), 2) << "no second game-over sound";
}

TEST_F(GameManagerTest, GameOverInTheIntroTutorialRequestsARestartAndCountsNoGame) {
    // The window controller is enabled here because something has to answer the restart request;
    // otherwise the run would stay over.
    MakeHub(true, true, true);
    AudioSystem::Get().PlayMusic("Theme");
    hub->GameOver();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnGameOver gameOver=0", "OnGameRestartRequest"}));
    EXPECT_EQ(GamesPlayed(), 0);
    EXPECT_FALSE(AudioSystem::Get().IsMusicPlaying());
    EXPECT_EQ(NextGameoverPart(), 1);
    // The window controller answers the request with a fade to black and the safe restart: the reset
    // follows.
    Seconds(0.6f);
    EXPECT_EQ(Journal().back(), "OnGameReset score=0");
    // GameOver acts once per run, so this call can bring a new request only because the restart
    // has begun another run.
    hub->GameOver();
    EXPECT_EQ(GamesPlayed(), 0);
    EXPECT_EQ(Journal().back(), "OnGameRestartRequest") << "a new run may end again";
}

TEST_F(GameManagerTest, SafeRestartWaitsForConnectorLoadsAndTeleports) {
    MakeHub(false, true);
    // Drops whatever start-up noted, so that the later counts cover the restarts alone.
    Journal().clear();
    SceneObject* connector = world->CreateObject("Connector");
    auto* loader = hub->ChunkLoader();
    // Put in by hand to hold the restart back: the hub waits as long as this list has a live
    // connector.
    loader->ConnectorsLoading.push_back(connector);
    // A scale other than 1 makes it visible that the request restores normal time at once, even
    // while the reset itself must wait.
    engine::Time::SetTimeScale(0.5f);

    hub->CheckSafeRestart();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(5);
    EXPECT_TRUE(Journal().empty()) << "a chunk is still loading";
    EXPECT_TRUE(hub->checkConnectorsLoading);

    // With the list empty again, the teleport's load state is the one thing left that can hold the
    // restart, so the two conditions are tested apart.
    loader->ConnectorsLoading.clear();
    loader->teleconnector = std::make_unique<Deeplume::WorldGeneration::Teleconnector>();
    auto& teleport = *loader->teleconnector;
    teleport.currentLoadState = Deeplume::WorldGeneration::Teleconnector::LoadState::Loading;
    Frames(5);
    EXPECT_TRUE(Journal().empty()) << "a teleport is running";

    teleport.currentLoadState = Deeplume::WorldGeneration::Teleconnector::LoadState::Finished;
    Frames(1);
    // The order is part of the check: the global event goes out before the hub's own list, and the
    // score is already 0 when the second is called.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"EventGameReset", "OnGameReset score=0"}));
    EXPECT_FALSE(hub->checkConnectorsLoading);
    Frames(3);
    EXPECT_EQ(Journal().size(), 2u) << "one reset per request";

    // A connector destroyed in mid-load can never finish: it does not hold the restart forever.
    loader->ConnectorsLoading.push_back(connector);
    // The entry stays in the list although its object is gone, and it must no longer count as
    // loading. The second restart adds two entries, which makes 4.
    world->DestroyImmediate(connector);
    hub->CheckSafeRestart();
    Frames(1);
    EXPECT_EQ(Journal().size(), 4u);
}

TEST_F(GameManagerTest, FullResetPutsTheRunBackInTheEgg) {
    MakeHub(true, true);
    Frames(2);
    ASSERT_NE(world->Find("TutorialChunk"), nullptr) << "the start chunk of the tutorial";
    SceneObject* player = world->CreateObject("Player");
    Jelly* jelly = player->AddComponent<Jelly>();
    SceneObject* egg = world->CreateObject("Egg");
    hub->Player = player;
    hub->PlayerScript = jelly;
    hub->Egg = egg;

    // From here the state is moved off its starting values, since a field that already held its
    // reset value would prove nothing.
    jelly->born = true;
    egg->SetActive(false);
    player->transform.SetPosition({5, 7, 0});
    SpawnPool& wildlife = Pools::Get(*world)["Wildlife"];
    Ref<SceneObject> crab = wildlife.Spawn("Crab");
    hub->playing = true;
    hub->Difficulty = 6;
    hub->curScore = 12;
    // The star count and the cause of death are set to values that must survive, so a reset that
    // cleared too much would be caught as well.
    hub->starsCollected = 4;
    hub->causeOfDeath = DeathType::Spike;
    hub->showGameOver = true;  // the reset leaves the game-over flags to the window controller
    hub->hasReportedNoviceSurvivorAchievement = true;
    Journal().clear();

    hub->CheckSafeRestart();
    Frames(1);
    EXPECT_FALSE(hub->playing);
    EXPECT_EQ(hub->Difficulty, 0);
    EXPECT_EQ(hub->curScore, 0);
    // The reset gives the creature back to its pool, so it no longer counts as spawned.
    EXPECT_FALSE(wildlife.IsSpawned(crab.Get()));
    EXPECT_EQ(player->transform.Position(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(jelly->born);
    EXPECT_TRUE(egg->activeSelf());
    EXPECT_FALSE(hub->hasReportedNoviceSurvivorAchievement);
    EXPECT_EQ(hub->starsCollected, 4);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Spike);
    EXPECT_TRUE(hub->showGameOver);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"EventGameReset", "OnGameReset score=0"}));
    EXPECT_TRUE(ui->ControlsLocked);
    // 3.1 s is 186 steps, just past the 3 s lock that began with the reset one frame earlier.
    Seconds(3.1f);
    EXPECT_FALSE(ui->ControlsLocked) << "touch input comes back 3 s after the reset";
    Frames(2);
    // A size of 1 also rules out that the old chunk stayed beside the new one, and it guards the
    // index on the next line.
    ASSERT_EQ(hub->ChunkLoader()->ActiveChunks.size(), 1u) << "unloaded, then loaded again";
    EXPECT_EQ(hub->ChunkLoader()->ActiveChunks[0]->name, "S0");
    EXPECT_NE(world->Find("TutorialChunk"), nullptr);
}

TEST_F(GameManagerTest, PauseStopsTimeAndLocksTouchInput) {
    MakeHub();
    // Pausing sets the time scale, the flag and the touch lock together, and resuming must undo
    // all three. The lock shows on the window controller even though MakeHub left that component
    // disabled.
    hub->PauseGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(hub->gamePaused);
    EXPECT_TRUE(ui->ControlsLocked);
    hub->ResumeGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hub->gamePaused);
    EXPECT_FALSE(ui->ControlsLocked);
}

TEST_F(GameManagerTest, QuittingOrPausingIsKnownToListenersAndQuitSavesPreferences) {
    MakeHub();
    EXPECT_FALSE(GameManager::ApplicationIsQuittingOrPausing());
    world->SetApplicationPaused(true);
    EXPECT_TRUE(GameManager::ApplicationIsQuittingOrPausing());
    world->SetApplicationPaused(false);
    EXPECT_FALSE(GameManager::ApplicationIsQuittingOrPausing());

    PlayerPrefs::SetInt("TP", 42);
    // Makes sure there is something to save; otherwise the check after QuitGame would pass without
    // any write.
    ASSERT_TRUE(PlayerPrefs::HasUnsavedChanges());
    // This saves and raises a request but does not end the world, so ApplicationQuit is called by
    // hand below.
    hub->QuitGame();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "written before the application ends";
    EXPECT_TRUE(world->quitRequested());
    world->ApplicationQuit();
    EXPECT_TRUE(GameManager::ApplicationIsQuittingOrPausing());
}

TEST_F(GameManagerTest, EscapeQuitsAtOnceWithThePreferencesWritten) {
    MakeHub();
    PlayerPrefs::SetInt("TP", 3);
    int32_t escape = Input::KeyFromName("Escape");
    // Press and release are injected before separate steps, so the hub sees two changes in two
    // frames and the check in between can tell which one quits.
    Input::Get().InjectKey(escape, true);
    Frames(1);
    EXPECT_FALSE(world->quitRequested()) << "on release, not on press";
    Input::Get().InjectKey(escape, false);
    Frames(1);
    EXPECT_TRUE(world->quitRequested());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(GameManagerTest, RunStateIsPublishedForTheStateFile) {
    MakeHub();
    hub->IncreaseScore();
    hub->Difficulty = 3;
    hub->PauseGame();
    // No frame passes between the changes and this call, so the values must be read from the hub
    // at the time of collecting.
    nlohmann::json state = StateSnapshot::Collect()["GameManager"];
    EXPECT_EQ(state["score"], 1);
    EXPECT_EQ(state["difficulty"], 3);
    EXPECT_EQ(state["gamePaused"], true);
    EXPECT_EQ(state["playing"], false);
    EXPECT_EQ(state["gameOver"], false);
    EXPECT_EQ(state["showGameOver"], false);
    EXPECT_EQ(state["minutesPlayed"], 0);
}

TEST_F(GameManagerTest, DebugLinesFollowThePlayManagersSwitch) {
    const char* lines[] = {"5 stars were given as a start gift", "UI: Checking safe restart",
                           "Reseting everything"};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        // Without this the second round would find the gift already given, and its log line would
        // not appear even with debug on.
        PlayerPrefs::DeleteAll();
        NewWorld();
        // Set before MakeHub because the first of the lines is logged while the hub starts; the
        // other two come from the restart request and the step after it.
        Ombrel::Instance()->debugMode = debug;
        LogCapture log;
        MakeHub();
        hub->CheckSafeRestart();
        Frames(1);
        // Compares with the switch itself, so one loop demands the lines with debug on and their
        // absence with debug off.
        for (const char* line : lines) EXPECT_EQ(log.Contains(line), debug) << line;
    }
}

// The scene wires the hub to the neighbours on other objects; a death-picture controller beside the hub
// serves when the scene names none.
TEST_F(GameManagerTest, NeighboursAreSetFromTheScene) {
    // The three references name the same object, id 1, and each field must pick the component of
    // its own type from it. The object Other gives no reference, so its hub has to find the
    // controller beside it.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Services", "components": [{"type": "MusicController"}, {"type": "ExplorationManager"},
                                                     {"type": "ScreenshotController"}]},
        {"name": "Manager", "tag": "GameManager", "components": [
            {"type": "GameManager", "musicController": {"ref": 1}, "explorationManager": {"ref": 1},
             "screenshotController": {"ref": 1}}]},
        {"name": "Other", "tag": "GameManager", "components": [{"type": "ScreenshotController"}, {"type": "GameManager"}]}]})");
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(*world, scene, "scenes/Wired.json", 0, nullptr, roots));
    world->Step(kFrame);
    // The roots come in the order of the JSON: services, wired hub, then the hub without
    // references. The indexes below rely on it.
    ASSERT_EQ(roots.size(), 3u);
    auto* wired = roots[1]->GetComponent<GameManager>();
    EXPECT_EQ(wired->musicController.Get(), roots[0]->GetComponent<MusicController>());
    EXPECT_EQ(wired->explorationManager.Get(), roots[0]->GetComponent<ExplorationManager>());
    EXPECT_EQ(wired->screenshotController.Get(), roots[0]->GetComponent<ScreenshotController>());
    EXPECT_EQ(roots[2]->GetComponent<GameManager>()->screenshotController.Get(),
              roots[2]->GetComponent<ScreenshotController>());
}
