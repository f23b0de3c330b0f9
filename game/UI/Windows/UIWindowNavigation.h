#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace engine {
class SceneObject;
}

// The window operations of the controller: which window may open from which, the slides and the
// lock they hold. Every operation but the main menu and the in-game panel refuses while `UILock` is
// held or when the open window is not one it accepts; a refused call does nothing and is not queued.
// The slides run in real time, since the game is paused under most windows.
class UIWindowNavigation {
public:
    using MenuType = UserInterfaceController::MenuType;

    // Origins accepted by the operations that have more than one (bit sets over MenuType).
    static constexpr uint32_t kShowPauseFrom = 0x182;       // inGame, shop, options
    static constexpr uint32_t kDisplayOptionsFrom = 0x205;  // main, pause, credits
    static constexpr uint32_t kDisplayShopFrom = 0x57;      // main, inGame, pause, gameOver, abilities
    static constexpr uint32_t kShowAbilitiesFrom = 0x91;    // main, gameOver, shop

    explicit UIWindowNavigation(UserInterfaceController& owner) : ui_(owner) {}

    void ShowMainMenu();
    void ShowInGamePanel();
    void ShowPause();
    void ClosePause();
    void HidePauseWindow();
    void DisplayOptions();
    void CloseOptions();
    void DisplayShop();
    void CloseShop();
    void ShowAbilities();
    void CloseAbilities();
    void ShowJellyfishes();
    void CloseJellyfishes();
    void ShowEncyclopedia();
    void CloseEncyclopedia();
    void ShowDonationWindow();
    void CloseDonationWindow();
    void PlayTutorialAgain();

    // Enter X: the open window becomes lastMenu.
    void Enter(MenuType menu);
    // Releases UILock once the slide that took it has ended in any way (completed, killed by a
    // clear-all, its window destroyed), so that no dropped completion leaves the windows locked.
    void ReleaseLockOfEndedSlide();

    void TakeLock();
    // The lock just taken ends with this slide, however the slide ends.
    void HoldLockUntilEnd(engine::Tween slide) { lockTween_ = slide; }
    // Shows the window and brings it from local Y `fromY` to its place; the end releases the lock.
    void SlideIn(engine::SceneObject* window, float fromY, float duration = 0.5f, float delay = 0.0f,
                 engine::Ease ease = engine::Ease::OutExpo);

private:
    bool Refused(uint32_t allowedFrom) const;
    bool Is(MenuType menu) const { return ui_.activeMenu == menu; }
    // Moves it to local Y `toY`; at the end it goes back to zero and hides (then `after`).
    void SlideOut(engine::SceneObject* window, float toY, engine::Ease ease, float duration = 0.5f,
                  std::function<void()> after = {});
    void CloseMainMenu();
    void ReturnToMainMenu(MenuType closing);
    // The pause window back over a window that replaced it (options, shop, abilities).
    void PauseWindowBack(MenuType from);
    void GameOverWindowFromBelow();
    void GameOverWindowDown(float toY);
    GameManager* Hub() const { return ui_.Hub(); }
    void Pause() const;
    void Resume() const;

    UserInterfaceController& ui_;
    engine::Tween lockTween_;
};
