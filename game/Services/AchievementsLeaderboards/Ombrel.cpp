/*
 * Restores the stored game count at start-up and then works from events. A single load of the game
 * scene refreshes the hub reference, a finished game raises and stores the count, and a score is
 * reported if a player is signed in. The scene listener is known by a handle, where zero means not
 * registered; OnEnable and OnDisable both rely on that.
 */
#include "game/Services/AchievementsLeaderboards/Ombrel.h"

#include <algorithm>
#include <climits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/Data/Wallet.h"

void Ombrel::Reflect(engine::TypeBuilder<Ombrel>& t) {
    t.Field("debugMode", &Ombrel::debugMode);
    t.Field("LEADERBOARD_ID", &Ombrel::LEADERBOARD_ID);
}

void Ombrel::Awake() {
    world().DontDestroyOnLoad(&gameObject());
    // An edited file must not make the count negative.
    gamesPlayed = std::max(0, engine::PlayerPrefs::GetInt(GamesPlayedKey, 0));
    engine::Application::SetTargetFrameRate(TargetFrameRate);
}

void Ombrel::OnEnable() {
    // A second registration would run OnSceneLoaded twice per load and lose the first handle,
    // leaving that listener impossible to remove.
    if (sceneListener_) return;
    sceneListener_ = world().scenes().AddLoadedListener(
        [this](const engine::Scene& scene, bool single) { OnSceneLoaded(scene, single); });
}

void Ombrel::OnDisable() {
    // While quitting the scenes go away with the world; nothing to unhook from.
    if (quitting_ || world().isQuitting() || !sceneListener_) return;
    world().scenes().RemoveLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

void Ombrel::OnApplicationQuit() {
    quitting_ = true;
}

void Ombrel::OnSceneLoaded(const engine::Scene& scene, bool single) {
    // Other loads leave the hub reference as it was.
    if (!single || scene.name != GameSceneName) return;
    engine::SceneObject* hub = world().FindWithTag("GameManager");
    _gameManager = hub ? hub->GetComponent<GameManager>() : nullptr;
}

void Ombrel::SubmitScore(int score) {
    if (!engine::GameServices::IsSignedIn()) return;
    // The report can finish after this object is gone, so the callback holds a Ref and tests it
    // before reading debugMode.
    engine::Ref<Ombrel> self(this);
    engine::GameServices::ReportScore(LEADERBOARD_ID, score, [self](bool success) {
        if (!self || !self->debugMode) return;
        engine::Log::Info(success ? "Score was submitted" : "Score couldn't be submitted");
    });
}

void Ombrel::AddGamePlayed() {
    // At INT_MAX the count stays put, as signed overflow is undefined; the achievement step is
    // still sent.
    if (gamesPlayed < INT_MAX) gamesPlayed++;
    engine::PlayerPrefs::SetInt(GamesPlayedKey, gamesPlayed);
    AchievementManager::IncrementAchievementById(AchievementsIds::newborn(), 1);
}

void Ombrel::RewardPlayer() {
    Wallet::AddStars(20);
}
