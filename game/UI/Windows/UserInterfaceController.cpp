#include "game/UI/Windows/UserInterfaceController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Data/Wallet.h"

void UserInterfaceController::Reflect(engine::TypeBuilder<UserInterfaceController>& t) {
    t.Message("RefreshStarsLabels", &UserInterfaceController::RefreshStarsLabels);
    t.Routine("UnlockControlsDelayed", &UserInterfaceController::UnlockControlsDelayed);
    t.Routine("AwaitReplay", &UserInterfaceController::AwaitReplay);
    t.Field("replayDelay", &UserInterfaceController::replayDelay);
}

void UserInterfaceController::RefreshStarsLabels() {
    shownStars = Wallet::Stars();
}

engine::Routine UserInterfaceController::UnlockControlsDelayed() {
    ControlsLocked = true;
    co_await engine::Seconds(3.0f);
    ControlsLocked = false;
}

void UserInterfaceController::Awake() {
    // The volumes chosen in the options.
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.SetCategoryVolume("Music", engine::PlayerPrefs::GetFloat(SaveKey::MusicVolume, 0.0f));
    audio.SetCategoryVolume("SFX", engine::PlayerPrefs::GetFloat(SaveKey::SfxVolume, 0.0f));
}

void UserInterfaceController::OnEnable() {
    if (GameManager* hub = GameManager::Instance()) {
        hub->OnGameRestartRequest.Add(this, &UserInterfaceController::HandleGameRestartRequest);
        hub->OnGameOver.Add(this, &UserInterfaceController::HandleGameOver);
        hub->OnGameReset.Add(this, &UserInterfaceController::HandleGameReset);
    }
    auto& input = engine::Input::Get();
    tapToken_ = input.OnTap([this](const engine::TapGesture&) { replayTouched_ = true; }, this);
    swipeToken_ = input.OnSwipeEnd([this](const engine::SwipeGesture&) { replayTouched_ = true; }, this);
}

void UserInterfaceController::OnDisable() {
    if (engine::Input* input = world().FindSystem<engine::Input>()) {
        input->Unsubscribe(tapToken_);
        input->Unsubscribe(swipeToken_);
    }
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (GameManager* hub = GameManager::Instance()) {
        hub->OnGameRestartRequest.Remove(this, &UserInterfaceController::HandleGameRestartRequest);
        hub->OnGameOver.Remove(this, &UserInterfaceController::HandleGameOver);
        hub->OnGameReset.Remove(this, &UserInterfaceController::HandleGameReset);
    }
}

void UserInterfaceController::HandleGameOver() {
    StopRoutine("AwaitReplay");
    StartRoutine("AwaitReplay");
}

engine::Routine UserInterfaceController::AwaitReplay() {
    // The touch that ended the run must not also start the next one.
    co_await engine::RealSeconds(replayDelay);
    replayTouched_ = false;
    co_await engine::Until([this] { return replayTouched_; });
    GameManager* hub = GameManager::Instance();
    if (hub && hub->gameOver) hub->Restart();
}

void UserInterfaceController::HandleGameRestartRequest() {
    StopRoutine("AwaitReplay");
    GameManager* hub = GameManager::Instance();
    if (!hub) return;
    hub->gameOver = false;
    hub->showGameOver = false;
    hub->CheckSafeRestart();
}

void UserInterfaceController::HandleGameReset() {
    GameManager* hub = GameManager::Instance();
    if (!hub || (hub->tutorialManager && hub->tutorialManager->MustPlayIntroTutorial)) return;
    // Back on the main menu, waiting in the egg.
    if (hub->musicController) hub->musicController->ChangeAudioMood(AudioMood::unborn);
}
