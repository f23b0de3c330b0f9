/*
 * Restarts a finished run after a short wait and carries out the restart behind a fade to black.
 * OnGameOver starts the named wait routine, and OnGameRestartRequest cancels it, clears the hub's
 * game-over flags and starts the fade.
 */
#include "game/UI/Windows/UIRunEndHandoff.h"

#include "engine/core/SceneObject.h"
#include "game/InGame/GameManager.h"
#include "game/UI/Windows/UIBlackMask.h"
#include "game/UI/Windows/UIWindowNavigation.h"
#include "game/UI/Windows/UserInterfaceController.h"

using MenuType = UserInterfaceController::MenuType;

void UIRunEndHandoff::OnGameOver() {
    // The intro tutorial restarts at once through the hub; no run of its own ends there.
    if (ui_.MustPlayIntroTutorial()) return;
    // Stopping first keeps a single countdown running if the game over is reported twice.
    ui_.StopRoutine("RestartAfterGameOver");
    ui_.StartRoutine("RestartAfterGameOver");
}

engine::Routine UIRunEndHandoff::RestartAfterGameOver() {
    co_await engine::RealSeconds(kRestartDelay);
    GameManager* hub = ui_.Hub();
    // The hub is looked up after the wait, and a run that is no longer over is left alone.
    if (hub && hub->gameOver) hub->Restart();
}

void UIRunEndHandoff::OnGameRestartRequest() {
    ui_.StopRoutine("RestartAfterGameOver");
    if (ui_.activeMenu == MenuType::pause) {
        ui_.DebugLog("UI: Restarting from pause");
        ui_.HidePauseWindow();
    }
    ui_.lastMenu = ui_.activeMenu;
    if (GameManager* hub = ui_.Hub()) {
        hub->gameOver = false;
        hub->showGameOver = false;
    }
    if (engine::SceneObject* panel = ui_.InGamePanel.Get()) panel->SetActive(false);
    engine::Ref<GameManager> hubRef = ui_.Hub();
    // The hub is resolved again when the fade ends, so one that has gone by then is skipped.
    ui_.blackMask().FadeToFullBlack([hubRef] {
        if (GameManager* hub = hubRef.Get()) hub->CheckSafeRestart();
    });
}
