/*
 * Moves the player between the menu windows, one active menu at a time. An opening or closing
 * method first asks Refused, then starts the slides and records the change in activeMenu and
 * lastMenu, which the closing methods read to find the way back. Opening takes the UI lock, and
 * the end of the incoming slide releases it. Window slides run in real time because the game is
 * usually paused behind them. Branches on the current or last menu must come before Enter, which
 * overwrites both.
 */
#include "game/UI/Windows/UIWindowNavigation.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/MainMenu.h"
#include "game/UI/Windows/UIBlackMask.h"
#include "game/UI/Windows/UIInGameDisplay.h"
#include "game/UI/Windows/UIShow.h"
#include "tovek/Debugging/LoggerTovek.h"

using MenuType = UserInterfaceController::MenuType;
using engine::Ease;
using engine::SceneObject;

namespace {
// Windows rest at local Y 0, so positive offsets lie above the screen centre and negative ones
// below it.
constexpr float kSlide = 0.5f;
constexpr float kFromAbove = 920.0f;
constexpr float kFromBelow = -920.0f;
constexpr float kOutAbove = 1100.0f;
constexpr float kOutAboveShort = 1050.0f;
constexpr float kBelowFar = -1100.0f;
constexpr float kPauseAway = -870.0f;
constexpr float kPauseAwayDuration = 0.4f;
constexpr float kPauseBackDelay = 0.2f;
constexpr float kPauseGrowFrom = 0.9f;
constexpr float kAbilitiesToShop = -1050.0f;
constexpr float kGameOverFromBelow = -960.0f;

// Puts a window back at the centre and hides it; a null window is ignored. Centring matters for
// the pause window, which grows in place when opened from the run and sets no position of its own.
void ResetWindow(SceneObject* window) {
    if (!window) return;
    window->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    window->SetActive(false);
}

constexpr uint32_t Only(MenuType m) {
    return UserInterfaceController::Bit(m);
}
}  // namespace

// The mask holds one bit per menu the action may start from. With Only(pause) and options active,
// the masks share no bit and the call is refused. A held lock refuses every origin.
bool UIWindowNavigation::Refused(uint32_t allowedFrom) const {
    return ui_.UILock || (allowedFrom & UserInterfaceController::Bit(ui_.activeMenu)) == 0;
}

// Entering the menu that is already active would make lastMenu equal to it and lose the way back.
void UIWindowNavigation::Enter(MenuType menu) {
    ui_.lastMenu = ui_.activeMenu;
    ui_.activeMenu = menu;
}

// Clearing the tween marks a lock that has no slide yet, which ReleaseLockOfEndedSlide must not
// release.
void UIWindowNavigation::TakeLock() {
    ui_.UILock = true;
    lockTween_ = {};
}

// Frees a lock whose slide is no longer active but never reached its completion callback, for
// example because the tween was killed. An empty handle means the slide has not started or the
// lock belongs to the main menu, so the lock stays.
void UIWindowNavigation::ReleaseLockOfEndedSlide() {
    if (ui_.UILock && lockTween_ != engine::Tween{} && !lockTween_.IsActive()) {
        ui_.UILock = false;
        lockTween_ = {};
    }
}

void UIWindowNavigation::Pause() const {
    if (GameManager* hub = Hub()) hub->PauseGame();
}

void UIWindowNavigation::Resume() const {
    if (GameManager* hub = Hub()) hub->ResumeGame();
}

// Brings a window from fromY to the centre and releases the lock on arrival. The caller takes the
// lock beforehand, because this method only releases it.
void UIWindowNavigation::SlideIn(SceneObject* window, float fromY, float duration, float delay, Ease ease) {
    if (!window) {
        ui_.UnlockUI();  // a window the scene lacks: nothing will slide to release the lock
        return;
    }
    window->SetActive(true);
    lockTween_ = engine::Tween::LocalMoveY(window->transform, 0.0f, duration)
                     .From(fromY)
                     .SetEase(ease)
                     .SetDelay(delay)
                     .SetUpdate(true)
                     .OnComplete([this] {
                         ui_.UnlockUI();
                         lockTween_ = {};
                     });
}

// Slides a window away, then hides and centres it before running the optional callback. It leaves
// the lock alone, since the incoming window owns it. For a null window the callback runs at once,
// so follow-up work is not lost.
void UIWindowNavigation::SlideOut(SceneObject* window, float toY, Ease ease, float duration,
                                  std::function<void()> after) {
    if (!window) {
        if (after) after();
        return;
    }
    // The reference is resolved again at the end of the slide, and ResetWindow accepts a window
    // that has gone meanwhile.
    engine::Ref<SceneObject> ref = window;
    engine::Tween::LocalMoveY(window->transform, toY, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete([ref, after = std::move(after)] {
            ResetWindow(ref.Get());
            if (after) after();
        });
}

// Stops the button tweens before the menu is disabled and turns on the black mask that lies behind
// the windows. ReturnToMainMenu turns the mask off again.
void UIWindowNavigation::CloseMainMenu() {
    if (MainMenu* menu = ui_.mainMenuScript.Get()) {
        menu->StopButtonTweens();
        menu->DisableMainMenu(false);
    }
    ui_.ToggleBlackMask(true);
}

void UIWindowNavigation::ReturnToMainMenu(MenuType closing) {
    // Both menus are set before ShowMainMenu, so they already hold while the menu object is being
    // enabled. The Enter inside ShowMainMenu then leaves both at main.
    ui_.activeMenu = MenuType::main;
    ui_.lastMenu = closing;
    ShowMainMenu();
    Resume();
    ui_.ToggleBlackMask(false);
}

// --- main menu and in-game panel ---

void UIWindowNavigation::ShowMainMenu() {
    Tovek::Debugging::LoggerTovek::Log(engine::Format("UI: Trying to show the main menu. Active menu is {0}.",
                                                      UserInterfaceController::MenuName(ui_.activeMenu)));
    // No slide is stored for this lock, so the main menu itself has to release it once shown.
    TakeLock();
    Resume();
    if (SceneObject* menu = ui_.MainMenu.Get()) {
        // Each showing replays the entry animations, which start when the menu is enabled.
        if (menu->activeSelf()) menu->SetActive(false);
        menu->SetActive(true);
    } else {
        ui_.UnlockUI();  // no menu to release the lock
    }
    Enter(MenuType::main);
    ui_.DebugLog("UI: Showing the main menu");
}

void UIWindowNavigation::ShowInGamePanel() {
    // Options counts as an origin only when the intro tutorial must be played, which is the state
    // PlayTutorialAgain leaves behind: the active menu is still options when the run starts.
    bool fromOptions = Is(MenuType::options) && ui_.MustPlayIntroTutorial();
    if (!Is(MenuType::main) && !Is(MenuType::pause) && !Is(MenuType::shop) && !fromOptions) return;
    // The in-game panel does not slide in, so no completion would release the lock.
    ui_.UnlockUI();
    lockTween_ = {};
    Enter(MenuType::inGame);
    // The pop-out of the main menu plays only when it is on screen: played over a hidden menu it would
    // only pop five sounds into the run.
    if (!ui_.InTutorial())
        if (MainMenu* menu = ui_.mainMenuScript.Get(); menu && menu->gameObject().activeInHierarchy())
            menu->DisableMainMenu(true);
    SetShown(ui_.InGamePanel, true);
    // Everything is collapsed first and then brought in. During the intro tutorial the second step
    // is skipped, so bar, score and star button stay hidden.
    ui_.display().HideElements();
    if (!ui_.MustPlayIntroTutorial()) {
        ui_.ShowEnergyBar();
        ui_.ShowScoreLabel();
        ui_.ShowStarButton();
    }
    ui_.DebugLog("UI: Showing the in-game panel");
}

// --- pause ---

void UIWindowNavigation::ShowPause() {
    if (Refused(kShowPauseFrom)) return;
    PauseWindowBack(ui_.activeMenu);
}

// Opens the pause window from any origin, without asking Refused; CloseAbilities relies on that.
// From the run the window grows in place, while from another window it rises from below after a
// short delay that gives the leaving window a head start.
void UIWindowNavigation::PauseWindowBack(MenuType from) {
    TakeLock();
    Pause();
    SceneObject* panel = ui_.PausePanel.Get();
    bool tutorial = ui_.MustPlayIntroTutorial();
    SetShown(ui_.tutorialPauseButtons, tutorial);
    SetShown(ui_.pauseWindowNormalBtns, !tutorial);
    if (from == MenuType::inGame) {
        if (panel) {
            panel->SetActive(true);
            // The scale is read before shrinking and becomes the target: a panel at scale 1 jumps
            // to 0.9 and grows back to 1.
            engine::Vector3 scale = panel->transform.LocalScale();
            panel->transform.SetLocalScale(scale * kPauseGrowFrom);
            lockTween_ = engine::Tween::Scale(panel->transform, scale, kSlide)
                             .SetEase(Ease::OutQuad)
                             .SetUpdate(true)
                             .OnComplete([this] {
                                 ui_.UnlockUI();
                                 lockTween_ = {};
                             });
        } else {
            ui_.UnlockUI();
        }
        // Only the run needs the mask turned on; coming from another window it is already there.
        ui_.ToggleBlackMask(true);
        SetShown(ui_.InGamePanel, false);
        ui_.DebugLog("UI: Moving from in-game to pause window");
    } else {
        SlideIn(panel, kFromBelow, ui_.windowTweenSpeed, kPauseBackDelay);
        ui_.DebugLog(from == MenuType::options ? "UI: Moving from options to pause window"
                     : from == MenuType::shop  ? "UI: Moving from shop to pause window"
                                               : "UI: Moving from abilities to pause window");
    }
    Enter(MenuType::pause);
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::ClosePause() {
    if (Refused(Only(MenuType::pause))) return;
    // In a tutorial the panel is shown as it was. ShowInGamePanel would collapse the display and
    // replay its entry.
    if (ui_.InTutorial()) {
        SetShown(ui_.InGamePanel, true);
        Enter(MenuType::inGame);
    } else {
        ShowInGamePanel();
    }
    SetShown(ui_.PausePanel, false);
    Resume();
    ui_.ToggleBlackMask(false);
    ui_.DebugLog("UI: Moving from pause window to in-game");
    UserInterfaceController::PlaySound("PopUp");
}

// Moves only the panel and leaves activeMenu to the caller, so it also serves a restart from
// pause, where no window follows.
void UIWindowNavigation::HidePauseWindow() {
    SceneObject* panel = ui_.PausePanel.Get();
    if (!panel) return;
    engine::Ref<SceneObject> ref = panel;
    engine::Tween::LocalMoveY(panel->transform, kPauseAway, kPauseAwayDuration)
        .SetEase(Ease::OutExpo)
        .SetUpdate(true)
        .OnComplete([this, ref] {  // ResetPauseWindow
            ui_.UnlockUI();
            ResetWindow(ref.Get());
        });
}

// --- options ---

void UIWindowNavigation::DisplayOptions() {
    if (Refused(kDisplayOptionsFrom)) return;
    TakeLock();
    Pause();
    // The leaving window depends on the active menu, so this choice has to precede Enter below.
    if (Is(MenuType::pause)) {
        HidePauseWindow();
        ui_.DebugLog("UI: Moving from pause to options");
    } else if (Is(MenuType::main)) {
        CloseMainMenu();
        ui_.DebugLog("UI: Moving from main menu to options");
    } else {
        ui_.DebugLog("UI: Moving from credits to options");
    }
    Enter(MenuType::options);
    SlideIn(ui_.OptionsWindow.Get(), kFromAbove);
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::CloseOptions() {
    if (Refused(Only(MenuType::options))) return;
    // The sliders only set their preferences while they move; closing the window saves them.
    engine::PlayerPrefs::Save();
    if (ui_.lastMenu == MenuType::pause) {
        // ShowPause still sees options as the active menu, and the lock is free because Refused
        // passed. It takes the lock for the pause window's own slide.
        ShowPause();
        ui_.DebugLog("UI: Moving from options to pause");
    } else if (ui_.lastMenu == MenuType::main) {
        ReturnToMainMenu(MenuType::options);
        ui_.DebugLog("UI: Moving from options to main");
    }
    SlideOut(ui_.OptionsWindow.Get(), kOutAbove, Ease::InOutExpo);  // ResetOptionsWindow
    UserInterfaceController::PlaySound("Pop");
}

// --- shop ---

void UIWindowNavigation::DisplayShop() {
    if (Refused(kDisplayShopFrom)) return;
    TakeLock();
    Pause();
    ui_.RefreshShop();
    // Each case fills this in for the analytics event, since the switch is where the origin is
    // known.
    const char* origin = "";
    switch (ui_.activeMenu) {
        case MenuType::main:
            CloseMainMenu();
            origin = "Main Menu";
            ui_.DebugLog("UI: Moving from main menu to shop");
            break;
        case MenuType::inGame:
            SetShown(ui_.InGamePanel, false);
            ui_.ToggleBlackMask(true);
            origin = "In-Game";
            ui_.DebugLog("UI: Moving from in-game to shop");
            break;
        case MenuType::pause:
            HidePauseWindow();
            origin = "Pause";
            ui_.DebugLog("UI: Moving from pause to shop");
            break;
        case MenuType::gameOver:
            GameOverWindowDown(kGameOverFromBelow);
            origin = "Game Over";
            ui_.DebugLog("UI: Moving from gameover to shop");
            break;
        // The default relies on Refused having let through only the listed origins and abilities.
        // A new origin in kDisplayShopFrom needs a case of its own.
        default:                                                                   // abilities
            SlideOut(ui_.abilitiesWindow.Get(), kAbilitiesToShop, Ease::OutExpo);  // ResetAbilitiesWindow
            origin = "Abilities";
            ui_.DebugLog("UI: Moving from abilities to shop");
            break;
    }
    Enter(MenuType::shop);
    SlideIn(ui_.ShopWindow.Get(), kFromAbove);
    UserInterfaceController::PlaySound("Pop");
    AnalyticsToolkit::AnalyticsCustomEvent(
        "openShop", {{"starsLeft", std::to_string(Wallet::Stars())}, {"fromMenu", origin}});
}

void UIWindowNavigation::CloseShop() {
    if (Refused(Only(MenuType::shop))) return;
    switch (ui_.lastMenu) {
        case MenuType::main:
            ReturnToMainMenu(MenuType::shop);
            ui_.DebugLog("UI: Moving from shop to main");
            break;
        case MenuType::inGame:
            ShowInGamePanel();
            ui_.ToggleBlackMask(false);
            Resume();
            ui_.DebugLog("UI: Moving from shop to in-game");
            // Back in the run the shop vanishes at once instead of sliding over the play field.
            // The early return skips the shared slide, so the label colour and the sound are dealt
            // with here.
            SetShown(ui_.ShopWindow, false);
            if (engine::UILabel* label = ui_.shopStarsLbl.Get()) label->SetColor(engine::Color::white());
            UserInterfaceController::PlaySound("Pop");
            return;
        case MenuType::pause:
            ShowPause();
            ui_.DebugLog("UI: Moving from shop to pause");
            break;
        case MenuType::gameOver:
            GameOverWindowFromBelow();
            ui_.DebugLog("UI: Moving from shop to gameover");
            break;
        case MenuType::abilities:
            // ShowAbilities enters from the shop, so lastMenu becomes shop and the menu that first
            // opened the abilities is forgotten. CloseAbilities therefore also asks the hub about
            // the run.
            ShowAbilities();
            ui_.DebugLog("UI: Moving from shop to abilities");
            break;
        default:
            break;
    }
    // The active menu is checked when the slide ends, not when it starts, so the game resumes only
    // if the player is then in the main menu or the run.
    SlideOut(ui_.ShopWindow.Get(), kOutAbove, Ease::OutExpo, kSlide, [this] {  // OnShopWindowClosed
        if (Is(MenuType::main) || Is(MenuType::inGame)) Resume();
        if (engine::UILabel* label = ui_.shopStarsLbl.Get()) label->SetColor(engine::Color::white());
    });
    UserInterfaceController::PlaySound("Pop");
}

// --- abilities ---

void UIWindowNavigation::ShowAbilities() {
    if (Refused(kShowAbilitiesFrom)) return;
    TakeLock();
    // From the game-over window or the main menu the abilities drop in from above; back from the
    // shop they rise from below, the side they left by.
    float fromY = kFromAbove;
    if (Is(MenuType::gameOver)) {
        GameOverWindowDown(kBelowFar);
        ui_.DebugLog("UI: Moving from game over to abilities");
    } else if (Is(MenuType::main)) {
        // Coming from the shop needs no pause here, because DisplayShop has already requested it.
        Pause();
        CloseMainMenu();
        ui_.DebugLog("UI: Moving from main menu to abilities");
    } else {
        fromY = kBelowFar;
    }
    Enter(MenuType::abilities);
    SlideIn(ui_.abilitiesWindow.Get(), fromY);
    UserInterfaceController::PlaySound("Pop");
    // After Enter, lastMenu is the menu the abilities were opened from, which is what the event
    // reports.
    AnalyticsToolkit::AnalyticsCustomEvent("openAbilities",
                                           {{"starsLeft", std::to_string(Wallet::Stars())},
                                            {"fromMenu", UserInterfaceController::MenuName(ui_.lastMenu)}});
}

void UIWindowNavigation::CloseAbilities() {
    if (Refused(Only(MenuType::abilities))) return;
    GameManager* hub = Hub();
    bool over = hub && hub->gameOver;
    bool liveRun = hub && hub->playing && !over;
    if (ui_.lastMenu != MenuType::main && liveRun) {
        // Reached from the pause window through the shop: the run waits paused behind it, so the
        // pause window comes back rather than the main menu over a running game.
        PauseWindowBack(MenuType::abilities);
        // The run stays paused here; only closing the pause window resumes it.
        ui_.DebugLog("UI: Moving from abilities to pause");
    } else if (ui_.lastMenu == MenuType::main || !over) {
        // After main menu, abilities, shop and abilities again, lastMenu is shop. With no run in
        // progress and none over, this still leads back to the main menu.
        ReturnToMainMenu(MenuType::abilities);
        ui_.DebugLog("UI: Moving from abilities to main");
    } else {
        // Set by hand so that GameOverWindowFromBelow finds gameOver active and skips its own
        // Enter, keeping abilities as the last menu.
        ui_.lastMenu = MenuType::abilities;
        ui_.activeMenu = MenuType::gameOver;
        GameOverWindowFromBelow();
        ui_.DebugLog("UI: Moving from abilities to game over");
    }
    SlideOut(ui_.abilitiesWindow.Get(), kOutAboveShort, Ease::InOutExpo);  // ResetAbilitiesWindow
    UserInterfaceController::PlaySound("Pop");
}

// --- jellyfish, encyclopedia, donation: from the main menu only ---

void UIWindowNavigation::ShowJellyfishes() {
    if (Refused(Only(MenuType::main))) return;
    TakeLock();
    Pause();
    CloseMainMenu();
    ui_.DebugLog("UI: Moving from main menu to jellyfishes");
    Enter(MenuType::jellyfishes);
    SlideIn(ui_.jellyfishWindow.Get(), kFromAbove);
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::CloseJellyfishes() {
    if (Refused(Only(MenuType::jellyfishes))) return;
    GameManager* hub = Hub();
    if (ui_.lastMenu == MenuType::main || !(hub && hub->gameOver)) {
        ReturnToMainMenu(MenuType::jellyfishes);
        ui_.DebugLog("UI: Moving from jellyfishes to main");
    }
    // ResetJellyfishesWindow; hidden as well, or it would stay over the main menu.
    SlideOut(ui_.jellyfishWindow.Get(), kOutAboveShort, Ease::InOutExpo);
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::ShowEncyclopedia() {
    if (Refused(Only(MenuType::main))) return;
    TakeLock();
    Pause();
    CloseMainMenu();
    ui_.DebugLog("UI: Moving from main menu to encyclopedia");
    Enter(MenuType::encyclopedia);
    SlideIn(ui_.encyclopediaWindow.Get(), kFromAbove);
    UserInterfaceController::PlaySound("Pop");
    AnalyticsToolkit::AnalyticsCustomEvent("openEncyclopedia",
                                           {{"fromMenu", UserInterfaceController::MenuName(ui_.lastMenu)}});
}

void UIWindowNavigation::CloseEncyclopedia() {
    if (Refused(Only(MenuType::encyclopedia))) return;
    // The encyclopedia opens only from the main menu, so the way back needs no check of lastMenu.
    ReturnToMainMenu(MenuType::encyclopedia);
    ui_.DebugLog("UI: Moving from encyclopedia to main");
    SlideOut(ui_.encyclopediaWindow.Get(), kOutAboveShort, Ease::InOutExpo);  // ResetEncyclopediaWindow
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::ShowDonationWindow() {
    if (Refused(Only(MenuType::main))) return;
    TakeLock();
    Pause();
    CloseMainMenu();
    ui_.DebugLog("UI: Moving from main menu to donation window.");
    Enter(MenuType::donation);
    SlideIn(ui_.donationWindow.Get(), kFromAbove);
    UserInterfaceController::PlaySound("Pop");
}

void UIWindowNavigation::CloseDonationWindow() {
    if (Refused(Only(MenuType::donation))) return;
    ReturnToMainMenu(MenuType::donation);
    ui_.DebugLog("UI: Moving from donation window to main");
    SlideOut(ui_.donationWindow.Get(), kOutAbove, Ease::InOutExpo);  // OnDonationWindowClosed
}

// --- tutorial ---

void UIWindowNavigation::PlayTutorialAgain() {
    if (Refused(Only(MenuType::options))) return;
    SetShown(ui_.InGamePanel, false);
    UserInterfaceController::PlaySound("Pop");
    ui_.DebugLog("UI: Moving from options to begining of tutorial.");
    GameManager* hub = Hub();
    if (hub) hub->Restart();
    // The options window is hidden without a slide, since the fade to black covers the change.
    ResetWindow(ui_.OptionsWindow.Get());
    ui_.lastMenu = ui_.activeMenu;
    if (TutorialManager* tutorial = ui_.tutorialManager.Get()) {
        // Both flags are set before the fade starts, so the safe restart at its end already finds
        // the tutorial requested.
        tutorial->MustPlayIntroTutorial = true;
        tutorial->inTutorial = true;
    }
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    if (audio.IsMusicPlaying("AM_Unborn")) audio.StopMusic();
    // This fade replaces the restart request's own: only one of them may ask for the safe restart, or
    // the run would be reset twice.
    engine::Ref<GameManager> hubRef = hub;
    ui_.blackMask().FadeToFullBlack([hubRef] {
        if (GameManager* h = hubRef.Get()) h->CheckSafeRestart();
    });
}

// --- the game-over window, which has its own sequence ---

void UIWindowNavigation::GameOverWindowDown(float toY) {
    SceneObject* window = ui_.GameOverPanel.Get();
    if (!window || !window->activeSelf()) return;
    SlideOut(window, toY, Ease::OutExpo);
}

void UIWindowNavigation::GameOverWindowFromBelow() {
    SceneObject* window = ui_.GameOverPanel.Get();
    if (!window) {
        // Nothing will slide in, so the lock is released here and activeMenu stays as it was.
        ui_.UnlockUI();
        return;
    }
    // CloseShop arrives with shop still active and needs the Enter; CloseAbilities has already set
    // both menus.
    if (!Is(MenuType::gameOver)) Enter(MenuType::gameOver);
    SlideIn(window, kGameOverFromBelow, kSlide, 0.1f, Ease::InOutExpo);
}
