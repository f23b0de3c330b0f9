/*
 * Start tries a silent sign-in and LogIn an interactive one; both end in SignInResult, which
 * clears the in-progress flag, raises the outcome event, saves the outcome and, on success, does
 * the follow-up work. A game over travels from the listener added in OnEnable to ReportScore,
 * which asks the score guard before sending. The guard in turn gets the player's identifier and
 * the saver from this object, and calls ReportScore again for an older score it has since
 * validated.
 */
#include "game/Services/AchievementsLeaderboards/GameServicesManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/LeaderboardGuardian.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tovek/Debugging/LoggerTovek.h"

using Deeplume::Services::GameSaving::GameSaver;
using engine::GameServices;
using engine::GameServicesStatus;

GameServicesManager::GameServicesManager() : LEADERBOARD_ID(AchievementsIds::Leaderboard()) {}
// Defined here, where LeaderboardGuardian is a complete type, because its unique_ptr needs that to
// destroy it.
GameServicesManager::~GameServicesManager() = default;

void GameServicesManager::Reflect(engine::TypeBuilder<GameServicesManager>& t) {
    t.Field("gameManager", &GameServicesManager::gameManager)
        .Field("debugMode", &GameServicesManager::debugMode)
        .Field("LEADERBOARD_ID", &GameServicesManager::LEADERBOARD_ID);
}

void GameServicesManager::Start() {
    _gameSaver = GameSaver::Instance();
    if (debugMode) engine::Log::Info("Initializing Google Play Games");
    GameServices::SetDebugLogEnabled(debugMode);
    // Set before the request, since SignInResult clears it and an immediate answer would otherwise
    // leave it stuck on.
    signingIn_ = true;
    engine::Ref<GameServicesManager> self(this);
    // The answer may come after this object is gone, so the callback tests a reference instead of
    // using a bare this.
    GameServices::SignInSilently([self](GameServicesStatus status) {
        if (self) self->SignInResult(static_cast<int>(status));
    });
}

void GameServicesManager::OnEnable() {
    // The stored handle prevents a second listener, which would post each score twice; OnDisable
    // zeroes it so that the next OnEnable adds one again.
    if (gameManager && !gameOverListener_)
        gameOverListener_ = gameManager->OnGameOver.Add([this] { OnGameOver(); }, this);
}

void GameServicesManager::OnDisable() {
    if (gameManager && gameOverListener_) gameManager->OnGameOver.Remove(gameOverListener_);
    gameOverListener_ = 0;
}

void GameServicesManager::OnGameOver() {
    if (gameManager) ReportScore(gameManager->curScore, true);
}

bool GameServicesManager::IsPlayerLoggedIn() const {
    return GameServices::IsSignedIn();
}

GameServicesManager::SignInState GameServicesManager::State() const {
    if (IsPlayerLoggedIn()) return SignInState::SignedIn;
    return signingIn_ ? SignInState::SigningIn : SignInState::SignedOut;
}

std::string GameServicesManager::GetPlayerId() const {
    return GameServices::PlayerId();
}

void GameServicesManager::LogIn() {
    if (signingIn_) return;
    if (debugMode) engine::Log::Info("Manually initializing Google Play Games");
    GameServices::Activate();
    signingIn_ = true;
    engine::Ref<GameServicesManager> self(this);
    GameServices::SignInInteractively([self](GameServicesStatus status) {
        if (self) self->SignInResult(static_cast<int>(status));
    });
}

void GameServicesManager::SignInResult(int status) {
    signingIn_ = false;
    if (static_cast<GameServicesStatus>(status) != GameServicesStatus::Success) {
        if (debugMode) engine::Log::Info("Login to Google Play Games failed");
        OnPlayerLogInFailed.Raise();
        engine::PlayerPrefs::SetBool(SaveKey::GooglePlaySignedUp, false);
        return;
    }
    if (debugMode) engine::Log::Info("Logged in to Google Play Games");
    OnPlayerLogInSuccess.Raise();
    engine::PlayerPrefs::SetBool(SaveKey::GooglePlaySignedUp, true);
    // Reports made while signed out are dropped, so the saved keys serve as the record of these
    // two, and each successful sign-in sends them again.
    if (engine::PlayerPrefs::HasKey(SaveKey::AchievementLetterCleaner))
        AchievementManager::ReportAchievement(AchievementName::letterCleaner);
    if (engine::PlayerPrefs::HasKey(SaveKey::AchievementTutorialFinished))
        AchievementManager::ReportAchievement(AchievementName::autodidact);
    // The saved-game files belong to the signed-in account; the key-value store's saver is built when
    // the saved-game service starts.
    if (_gameSaver && !_gameSaver->UsesKeyValueStore()) _gameSaver->InitializeCloudSaver();
}

void GameServicesManager::ShowLeaderboard() {
    GameServices::ShowLeaderboardUI(LEADERBOARD_ID);
}

void GameServicesManager::ShowAchievements() {
    GameServices::ShowAchievementsUI();
}

void GameServicesManager::ReportScore(int score, bool verify) {
    if (verify) {
        // Built for the first score to be verified and then kept, because it remembers which
        // pending score is being sent until the answer arrives.
        if (!_leaderboardGuardian) _leaderboardGuardian = std::make_unique<LeaderboardGuardian>(*this);
        // Without a game manager the difficulty counts as 0, for which the guard applies its
        // lowest limit, 30.
        if (!_leaderboardGuardian->IsScoreReliable(score, gameManager ? gameManager->Difficulty : 0)) return;
    }
    if (!IsPlayerLoggedIn()) return;
    engine::Ref<GameServicesManager> self(this);
    GameServices::ReportScore(LEADERBOARD_ID, score, [self, score, verify](bool success) {
        if (!self) return;
        if (!success) {
            Tovek::Debugging::LoggerTovek::Log("GameServicesManager: Failed to report score to GPGS.");
            return;
        }
        // A score sent with verify off may be the guard's pending best: success lets the guard
        // clear it, failure leaves it for another try.
        if (!verify && self->_leaderboardGuardian) self->_leaderboardGuardian->ReleasePendingBest();
        Tovek::Debugging::LoggerTovek::Log(
            engine::Format("GameServicesManager: Score {0} reported successfully to GPGS.", score));
    });
}
