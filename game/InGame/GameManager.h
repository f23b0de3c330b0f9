#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/CallbackList.h"
#include "game/Services/Data/DeathType.h"
#include "game/Services/Data/GameDatabase.h"

namespace engine {
class Camera;
class Input;
}  // namespace engine
namespace Deeplume::WorldGeneration {
class ChunkLoader;
}
namespace Deeplume::Core {
class Wildlife;
}
class UserInterfaceController;
class TutorialManager;
class Jelly;
class MusicController;
class ScreenshotController;
class ExplorationManager;
class GameCamera;
class Localizer;
class Ombrel;

// The hub of the game scene, on the object named "Manager" and tagged "GameManager". It owns the chunk
// loader and the lifeform registry, holds the player, the camera and the scene's managers, keeps the
// state of the run and drives its life cycle: game over, restart request, the wait for a safe moment,
// the full reset, pause and resume. A run is started by the player, never by the hub. Other components
// read and write the public fields directly.
class GameManager : public engine::Component {
public:
    using GameEvent = CallbackList;

    static constexpr int kStartGift = 5;
    static constexpr int kSecondsPerMinute = 60;

    GameManager();
    ~GameManager() override;

    // The hub of the scene: the cached one while alive, else the GameManager on the object tagged
    // "GameManager"; nothing when there is none.
    static GameManager* Instance();

    // Set while the application quits or is in the background: components that unsubscribe when
    // disabled skip that then.
    static bool ApplicationIsQuittingOrPausing();
    // The bulb fish's first-contact handling has run since the application started.
    static bool BulbFishIsDiscovered;

    // --- neighbours ---
    engine::Ref<Ombrel> Ombrel_Instance;
    bool debugMode = false;
    // The shared database of the scene's folder (read by whoever asks first).
    const ::GameDatabase& GameDatabase() const;
    const std::string& GameDatabaseFolder() const { return gameDatabaseFolder; }
    Deeplume::WorldGeneration::ChunkLoader* ChunkLoader() const { return chunkLoader_.get(); }
    Deeplume::Core::Wildlife* Wildlife() const { return wildlife_.get(); }
    engine::Ref<ExplorationManager> explorationManager;
    engine::Ref<Localizer> localizer;
    engine::Ref<UserInterfaceController> userInterfaceController;
    engine::Ref<ScreenshotController> screenshotController;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<MusicController> musicController;
    engine::Ref<Jelly> PlayerScript;
    engine::Ref<engine::SceneObject> Player;  // the player's object; its transform is the player's
    engine::Ref<engine::SceneObject> Egg;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<GameCamera> mainCameraScript;

    // Off in test scenes that bring their own ground instead of a start chunk.
    bool loadStartChunk = true;

    // --- the run ---
    DeathType causeOfDeath = DeathType::None;
    bool checkConnectorsLoading = false;
    std::vector<engine::Ref<engine::SceneObject>> activeChunks;
    std::string currentChunk;
    std::string lastChunk;
    std::vector<engine::Ref<engine::SceneObject>> activeFauna;
    std::vector<engine::Ref<engine::SceneObject>> activeElements;
    int curScore = 0;
    int Difficulty = 0;
    int starsCollected = 0;
    bool showGameOver = false;
    bool gameOver = false;
    int TimePlayed = 0;
    int sessionGames = 0;
    bool playing = false;
    bool gamePaused = false;
    bool hasReportedNoviceSurvivorAchievement = false;
    bool hasReportedVeteranSurvivorAchievement = false;
    bool hasReportedEliteSurvivorAchievement = false;

    CallbackList OnNewGame;
    GameEvent OnGameOver;
    GameEvent OnGameRestartRequest;
    GameEvent OnGameReset;
    GameEvent OnTeleportation;

    // --- operations ---
    void IncreaseScore();
    void GiveStars(int amount);
    void GameOver();
    void Restart();
    void CheckSafeRestart();
    void PauseGame();
    void ResumeGame();
    // Escape (the back key): saves the preferences, then quits.
    void QuitGame();

    // Seconds counted towards the next minute played; kept across runs.
    int SecondsToNextMinute() const { return timerCountdown; }

    static void Reflect(engine::TypeBuilder<GameManager>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine InGameTimer();
    void ResetEverything();
    bool SafeToReset() const;
    void RegisterState();
    void ReportSurvivorAchievements();

    engine::Input* input_ = nullptr;  // the world's input system, which outlives the hub
    std::unique_ptr<Deeplume::WorldGeneration::ChunkLoader> chunkLoader_;
    std::unique_ptr<Deeplume::Core::Wildlife> wildlife_;
    int timerCountdown = kSecondsPerMinute;
    // GameOver has run in this run (until the next full reset): a second call does nothing.
    bool gameOverHandled = false;
    // The database folder of content/, set in the scene.
    std::string gameDatabaseFolder = "database";

    static bool applicationIsQuittingOrPausing;
};
