/*
 * Runs the life cycle of the game scene. Awake builds the chunk loader and the lifeform registry
 * and fills in missing references; Start loads the first chunk and starts the minute timer.
 * GameOver ends a run once, guarded by gameOverHandled. A new run then takes two steps:
 * CheckSafeRestart only sets checkConnectorsLoading, and Update polls SafeToReset each frame until
 * ResetEverything may clear the world and raise the reset events. Score, pause and timer methods
 * share the public run fields, which the snapshot registered in RegisterState also reads.
 */
#include "game/InGame/GameManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Format.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/Tweens.h"
#include "game/Constants/SaveKey.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Wildlife/Wildlife.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

bool GameManager::BulbFishIsDiscovered = false;
bool GameManager::applicationIsQuittingOrPausing = false;

namespace {
constexpr const char* kTimePlayedKey = "TP";
constexpr const char* kGameManagerTag = "GameManager";
constexpr const char* kMainCameraTag = "MainCamera";

// A function-local static is built on first use, so Instance can be called early without depending
// on the order in which globals are initialised.
engine::Ref<GameManager>& CachedHub() {
    static engine::Ref<GameManager> hub;
    return hub;
}

// One row per achievement: the score that earns it, the hub's flag that it was reported, and the
// function giving its id. The id is fetched only when reporting, so the table needs no id string
// when it is built.
struct SurvivorThreshold {
    int score;
    bool GameManager::*reported;
    const std::string& (*achievementId)();
};
constexpr SurvivorThreshold kSurvivorThresholds[] = {
    {20, &GameManager::hasReportedNoviceSurvivorAchievement, &AchievementsIds::noviceSurvivor},
    {100, &GameManager::hasReportedVeteranSurvivorAchievement, &AchievementsIds::veteranSurvivor},
    {500, &GameManager::hasReportedEliteSurvivorAchievement, &AchievementsIds::eliteSurvivor},
};
}  // namespace

// Both are defined here, where ChunkLoader and Wildlife are complete types; the header only
// declares them, and a unique_ptr cannot delete an incomplete type.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("gameDatabase", &GameManager::gameDatabaseFolder);
    t.Field("loadStartChunk", &GameManager::loadStartChunk);
    t.Field("userInterfaceController", &GameManager::userInterfaceController);
    t.Field("tutorialManager", &GameManager::tutorialManager);
    t.Field("localizer", &GameManager::localizer);
    t.Field("musicController", &GameManager::musicController);
    t.Field("explorationManager", &GameManager::explorationManager);
    t.Field("screenshotController", &GameManager::screenshotController);
    t.Field("PlayerScript", &GameManager::PlayerScript);
    t.Field("Player", &GameManager::Player);
    t.Field("Egg", &GameManager::Egg);
    t.Field("activeChunks", &GameManager::activeChunks);
    // Bound to debug controls and scene triggers; nothing in the game sends these by name.
    t.Message("IncreaseScore", &GameManager::IncreaseScore);
    t.Message("GiveStars", &GameManager::GiveStars);
    t.Message("GameOver", &GameManager::GameOver);
    t.Message("Restart", &GameManager::Restart);
    t.Message("CheckSafeRestart", &GameManager::CheckSafeRestart);
    t.Message("PauseGame", &GameManager::PauseGame);
    t.Message("ResumeGame", &GameManager::ResumeGame);
    t.Message("QuitGame", &GameManager::QuitGame);
    t.Routine("InGameTimer", &GameManager::InGameTimer);
}

GameManager* GameManager::Instance() {
    engine::Ref<GameManager>& cached = CachedHub();
    // The reference yields null once the hub is gone, so a hub from a later scene is looked up
    // afresh.
    if (GameManager* hub = cached.Get()) return hub;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject* object = world->FindWithTag(kGameManagerTag);
    if (!object) return nullptr;
    cached = object->GetComponent<GameManager>();
    return cached.Get();
}

// Having no current world also counts as quitting, so callers skip their clean-up when there is no
// scene left to clean up in.
bool GameManager::ApplicationIsQuittingOrPausing() {
    engine::World* world = engine::World::Current();
    return applicationIsQuittingOrPausing || !world || world->isQuitting();
}

// The leading :: is needed because inside this class the plain name GameDatabase means this
// method, not the type.
const ::GameDatabase& GameManager::GameDatabase() const {
    return SharedGameDatabase::Get(gameDatabaseFolder);
}

// --- life cycle ---

void GameManager::Awake() {
    // 1. The play manager, and its debug switch.
    Ombrel_Instance = Ombrel::Instance();
    debugMode = Ombrel_Instance && Ombrel_Instance->debugMode;

    // 2. The services the hub owns. Without a sound database there is no jellyfish to play and no
    // lifeform to meet: the run stops (its loader has logged each fault by record and rule).
    const ::GameDatabase& gameDatabase = GameDatabase();
    if (!gameDatabase.IsLoaded()) {
        const auto& faults = gameDatabase.LoadErrors();
        std::string first = faults.empty() ? std::string("unknown fault") : faults.front();
        // With three faults the message quotes the first and adds that 2 more are above.
        if (faults.size() > 1) first += engine::Format(" (and {0} more faults above)", faults.size() - 1);
        world().Abort("the game database is refused: " + first);
    }
    chunkLoader_ = std::make_unique<Deeplume::WorldGeneration::ChunkLoader>(this);
    // The registry is built from the database's lifeforms, so it has to come after the load check.
    wildlife_ = std::make_unique<Deeplume::Core::Wildlife>(gameDatabase.Lifeforms());

    // 3. Components of the hub's own object where the scene left the references empty.
    if (!localizer) localizer = GetComponent<Localizer>();
    if (!tutorialManager) tutorialManager = GetComponent<TutorialManager>();
    if (!userInterfaceController) userInterfaceController = GetComponent<UserInterfaceController>();
    if (!screenshotController) screenshotController = GetComponent<ScreenshotController>();
    if (!explorationManager) explorationManager = GetComponent<ExplorationManager>();

    // 4. The tweening library, with its defaults.
    engine::Tweens::Get();

    // 5. The start gift, given once per device and only to an empty wallet.
    if (!engine::PlayerPrefs::GetBool(SaveKey::StartGiftOffered, false) && Wallet::Stars() <= 0) {
        // The flag is stored only when the gift is given. A wallet that already holds stars leaves
        // it unset, so a later Awake that finds the wallet empty still gives the gift.
        Wallet::AddStars(kStartGift);
        engine::PlayerPrefs::SetBool(SaveKey::StartGiftOffered, true);
        if (debugMode) engine::Log::Info("5 stars were given as a start gift");
    }

    input_ = &engine::Input::Get();

    // 6. The main camera.
    if (engine::SceneObject* camera = world().FindWithTag(kMainCameraTag)) {
        mainCamera = camera->GetComponent<engine::Camera>();
        mainCameraScript = camera->GetComponent<GameCamera>();
    }

    RegisterState();
}

// The flag is static and outlives the hub, so a newly enabled hub clears what an earlier pause or
// quit left behind.
void GameManager::OnEnable() {
    applicationIsQuittingOrPausing = false;
}

void GameManager::Start() {
    if (chunkLoader_ && loadStartChunk) chunkLoader_->LoadStartChunk(false);
    Difficulty = 0;
    StartRoutine("InGameTimer");
}

void GameManager::Update() {
    static const int32_t escapeKey = engine::Input::KeyFromName("Escape");  // also the Android back key
    if (input_ && input_->GetKeyUp(escapeKey)) {
        QuitGame();
        return;
    }
    if (checkConnectorsLoading && SafeToReset()) {
        // Cleared before the reset, so that a listener asking for another restart during the reset
        // is not overwritten and gets its turn in a later frame.
        checkConnectorsLoading = false;
        ResetEverything();
    }
}

void GameManager::OnDestroy() {
    // Only the cached hub clears the cache; a hub destroyed after another took its place leaves
    // the new one alone.
    if (CachedHub().Get() == this) CachedHub().Reset();
}

void GameManager::OnApplicationPause(bool paused) {
    applicationIsQuittingOrPausing = paused;
    // Returning from the background on iOS starts the count of session games again; on other
    // platforms it carries on.
    if (!paused && engine::Application::platform() == "iOS") sessionGames = 0;
}

void GameManager::OnApplicationQuit() {
    applicationIsQuittingOrPausing = true;
}

void GameManager::RegisterState() {
    engine::StateSnapshot::Register("GameManager", this, [this] {
        return nlohmann::json{
            {"score", curScore},           {"difficulty", Difficulty},        {"playing", playing},
            {"gameOver", gameOver},        {"showGameOver", showGameOver},    {"gamePaused", gamePaused},
            {"minutesPlayed", TimePlayed}, {"starsCollected", starsCollected}};
    });
    engine::StateSnapshot::Register("ChunkLoader", this, [this] {
        // Without a loader the entry is an empty object, so the snapshot can still be taken.
        return chunkLoader_ ? chunkLoader_->StateJson() : nlohmann::json::object();
    });
    // How many instances each named pool has out: what the chunks spawned and returned shows here.
    engine::StateSnapshot::Register("Pools", this, [this] {
        nlohmann::json pools = nlohmann::json::object();
        for (const auto& pool : engine::Pools::Get(world()).All()) pools[pool->name()] = pool->SpawnedCount();
        return pools;
    });
}

// --- the minute timer ---

engine::Routine GameManager::InGameTimer() {
    // Only whole minutes are stored. The countdown restarts at 60 with the routine, so the seconds
    // of an unfinished minute are not carried into the next scene load.
    TimePlayed = engine::PlayerPrefs::GetInt(kTimePlayedKey, 0);
    timerCountdown = kSecondsPerMinute;
    while (true) {
        // Game time: nothing counts while the time scale is 0.
        co_await engine::Seconds(1.0f);
        bool inTutorial = tutorialManager && tutorialManager->inTutorial;
        // A second that ends in one of these states is dropped, but the countdown keeps its value:
        // stopped at 25, it goes on from 25.
        if (gameOver || gamePaused || inTutorial) continue;
        // Counting from 60, the sixtieth counted second takes 1 to 0, adds the minute and refills
        // the countdown.
        if (--timerCountdown <= 0) {
            TimePlayed++;
            timerCountdown = kSecondsPerMinute;
            engine::PlayerPrefs::SetInt(kTimePlayedKey, TimePlayed);
        }
    }
}

// --- score and stars ---

void GameManager::IncreaseScore() {
    // The score is frozen once showGameOver is set, so late points cannot change the result on
    // show.
    if (showGameOver) return;
    curScore++;
    if (userInterfaceController) userInterfaceController->SetScoreText(curScore);
    ReportSurvivorAchievements();
}

void GameManager::ReportSurvivorAchievements() {
    for (const SurvivorThreshold& t : kSurvivorThresholds) {
        // Skips rows not yet reached or already reported without leaving the loop. A score of 100
        // with the first flag set reports only the second row; had the score jumped there with no
        // flag set, both would be reported.
        if (curScore < t.score || this->*t.reported) continue;
        AchievementManager::ReportAchievementById(t.achievementId());
        this->*t.reported = true;
    }
}

// Gives twice the amount asked for, as far as the wallet's cap allows; zero and negative amounts
// are ignored.
void GameManager::GiveStars(int amount) {
    if (amount <= 0) return;
    // Past the cap a larger grant changes nothing, so cap it before doubling rather than overflow.
    amount = std::min(amount, Wallet::MaxBalance) * 2;
    int balance = Wallet::Stars();
    if (balance >= Wallet::MaxBalance) return;
    // The sum is made in long long so that it cannot overflow, and the balance is taken off again
    // to leave what still fits. With a balance of 10 and a request for 3, the doubled 6 makes 16,
    // and 6 are added if the cap is not below 16.
    amount = Wallet::ClampBalance(static_cast<long long>(balance) + amount) - balance;
    Wallet::AddStars(amount);
    if (userInterfaceController) userInterfaceController->RefreshStarsLabels();
}

// --- end of a run ---

void GameManager::GameOver() {
    // The player calls this once when it dies for good; a second call in the same run (two hazards in
    // one frame) would count the game twice and raise the game-over sequence again.
    if (gameOverHandled) return;
    // Set before the event is raised, so a listener that calls GameOver again returns at once
    // instead of recursing.
    gameOverHandled = true;

    OnGameOver.Raise();  // listeners still see gameOver false
    if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->Clear();
    gameOver = true;
    // A death in the intro tutorial asks for a restart straight away and is not counted as a game
    // played.
    if (tutorialManager && tutorialManager->MustPlayIntroTutorial)
        OnGameRestartRequest.Raise();
    else if (Ombrel_Instance)
        Ombrel_Instance->AddGamePlayed();
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.StopMusic();
    audio.Play("Gameover");
}

// Resets nothing itself: it only tells the listeners, and the reset waits for CheckSafeRestart.
void GameManager::Restart() {
    OnGameRestartRequest.Raise();
}

// Can be called repeatedly while waiting, since it only sets a flag. The time scale is lifted
// first, so the wait does not run in the frozen time that PauseGame leaves.
void GameManager::CheckSafeRestart() {
    if (engine::Time::timeScale() < 1.0f) engine::Time::SetTimeScale(1.0f);
    checkConnectorsLoading = true;
    if (debugMode) engine::Log::Info("UI: Checking safe restart");
}

// True when no connector is still loading and the teleconnector, if there is one, has finished.
// Without a loader there is nothing to wait for.
bool GameManager::SafeToReset() const {
    if (!chunkLoader_) return true;
    for (const auto& connector : chunkLoader_->ConnectorsLoading)
        if (connector) return false;  // a destroyed connector cannot finish its load: not waited for
    const auto* teleport = chunkLoader_->teleconnector.get();
    return !teleport || teleport->IsStateFinished();
}

void GameManager::ResetEverything() {
    if (Ombrel_Instance && Ombrel_Instance->debugMode) engine::Log::Info("Reseting everything");
    if (engine::Time::timeScale() < 1.0f) engine::Time::SetTimeScale(1.0f);
    if (mainCamera) mainCamera->SendMessage("ResetCamera", {}, false);  // the follow camera answers it
    playing = false;
    // The old chunks go before the start chunk is loaded below, so this unloading cannot touch the
    // new one.
    if (chunkLoader_) chunkLoader_->UnloadChunks(nullptr);
    engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Wildlife).DespawnAll();
    // The player is back at the origin before its script restarts, so Restart already finds it at
    // the start position.
    if (Player) Player->transform.SetPosition({0.0f, 0.0f, 0.0f});
    if (PlayerScript) PlayerScript->Restart();
    Difficulty = 0;
    curScore = 0;
    if (chunkLoader_ && loadStartChunk) chunkLoader_->LoadStartChunk(false);
    if (Egg) Egg->SetActive(true);
    // The routine runs on the interface's own component, so it is started only while that object
    // is active in the scene.
    if (userInterfaceController && userInterfaceController->gameObject().activeInHierarchy())
        userInterfaceController->StartRoutine("UnlockControlsDelayed");
    for (const SurvivorThreshold& t : kSurvivorThresholds) this->*t.reported = false;
    // From here GameOver works again. It is cleared before the events, so a listener that ends the
    // new run at once is not ignored.
    gameOverHandled = false;
    // Both events come last, so their listeners find the score at 0, the player moved and the
    // start chunk requested.
    Tovek::Events::EventManager::Raise(Tovek::Events::EventGameReset());
    OnGameReset.Raise();
}

// --- pause ---

void GameManager::PauseGame() {
    // A time scale of 0 also holds back the minute timer, which waits in game time.
    engine::Time::SetTimeScale(0.0f);
    gamePaused = true;
    if (userInterfaceController) userInterfaceController->ControlsLocked = true;
}

void GameManager::ResumeGame() {
    // Sets normal speed rather than the scale that was in force before the pause.
    engine::Time::SetTimeScale(1.0f);
    gamePaused = false;
    if (userInterfaceController) userInterfaceController->ControlsLocked = false;
}

void GameManager::QuitGame() {
    // Quitting at once must not lose what the run stored (minutes played, the start gift, the wallet):
    // the store is written before the application is told to end.
    engine::PlayerPrefs::Save();
    engine::Application::Quit();
}
