#include "game/UI/Windows/UserInterfaceController.h"

#include "game/InGame/GameManager.h"
#include "game/Services/Data/Wallet.h"

ENGINE_REGISTER_COMPONENT(UserInterfaceController)

void UserInterfaceController::Reflect(engine::TypeBuilder<UserInterfaceController>& t) {
    t.Message("RefreshStarsLabels", &UserInterfaceController::RefreshStarsLabels);
    t.Routine("UnlockControlsDelayed", &UserInterfaceController::UnlockControlsDelayed);
}

void UserInterfaceController::RefreshStarsLabels() {
    shownStars = Wallet::Stars();
}

engine::Routine UserInterfaceController::UnlockControlsDelayed() {
    ControlsLocked = true;
    co_await engine::Seconds(3.0f);
    ControlsLocked = false;
}

void UserInterfaceController::OnEnable() {
    if (GameManager* hub = GameManager::Instance())
        hub->OnGameRestartRequest.Add(this, &UserInterfaceController::HandleGameRestartRequest);
}

void UserInterfaceController::OnDisable() {
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (GameManager* hub = GameManager::Instance())
        hub->OnGameRestartRequest.Remove(this, &UserInterfaceController::HandleGameRestartRequest);
}

void UserInterfaceController::HandleGameRestartRequest() {
    GameManager* hub = GameManager::Instance();
    if (!hub) return;
    hub->gameOver = false;
    hub->showGameOver = false;
    hub->CheckSafeRestart();
}
