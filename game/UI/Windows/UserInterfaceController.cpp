/*
 * Runs the game's user interface from one component: it holds the widget references, the open
 * window and the flags that lock windows and controls, and passes most of the work to five helpers
 * that share this state through a reference back to it. Awake must take the widget tree before
 * anything shows, scales or hands over a widget. Start then sets the opening screen, and OnEnable
 * and OnDisable tie the controller to the hub's game events and to the login service. Window
 * requests and hub events arrive here and go on to the navigation, game-over, mask, display or
 * options helper, while LateUpdate frees the window lock after a slide.
 */
#include "game/UI/Windows/UserInterfaceController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/GameServicesManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/InGame/Abilities/Supersense.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Windows/MainMenu.h"
#include "game/UI/Windows/UIBlackMask.h"
#include "game/UI/Windows/UIGameOverSequence.h"
#include "game/UI/Windows/UIInGameDisplay.h"
#include "game/UI/Windows/UIOptions.h"
#include "game/UI/Windows/UIShow.h"
#include "game/UI/Windows/UIWindowNavigation.h"
#include "game/UI/Windows/UserInterfaceTree.h"
#include "tovek/Debugging/LoggerTovek.h"

namespace {
// Seconds counted from Start. Without the intro tutorial the menu is called at 2.5, the controls
// unlock at 3, half a second into it, and the logo goes at 4. Changing one of the three shifts
// these overlaps.
constexpr float kMainMenuDelay = 2.5f;
constexpr float kLogoLifetime = 4.0f;
constexpr float kControlsLockTime = 3.0f;
constexpr int kDebugRateInterval = 2;

}  // namespace

// The helpers receive the controller while it is still being built, so their constructors can't
// count on widgets or services. Set-up that needs those waits for Awake, which fills the
// references first and then calls methods such as `options_->Init()`.
UserInterfaceController::UserInterfaceController()
    : navigation_(std::make_unique<UIWindowNavigation>(*this)),
      blackMask_(std::make_unique<UIBlackMask>(*this)),
      display_(std::make_unique<UIInGameDisplay>(*this)),
      options_(std::make_unique<UIOptions>(*this)),
      gameOver_(std::make_unique<UIGameOverSequence>(*this)) {}

// Defined here because destroying the `unique_ptr` members needs the complete helper types, which
// the includes above provide.
UserInterfaceController::~UserInterfaceController() = default;

const char* UserInterfaceController::MenuName(MenuType menu) {
    // The position in this table is the numeric value of the MenuType, so both must keep the same
    // order. The navigation's bit sets rely on the same numbers: 0x182 has bits 1, 7 and 8 set,
    // which are inGame, shop and options here.
    static const char* const names[] = {"main",         "inGame",          "pause",     "screenshot",
                                        "gameOver",     "deathScreenshot", "abilities", "shop",
                                        "options",      "credits",         "incentive", "googlePlayConnect",
                                        "encyclopedia", "jellyfishes",     "donation"};
    auto i = static_cast<size_t>(menu);
    // A value past the end of the table gives "unknown" instead of reading beyond it, so a menu
    // added to the enum alone still yields a printable name.
    return i < std::size(names) ? names[i] : "unknown";
}

// Binds members to the strings by which they are reached. Invoke and StartRoutine in Start use
// such strings, so renaming an entry here without its callers still compiles but breaks the call
// at run time.
void UserInterfaceController::Reflect(engine::TypeBuilder<UserInterfaceController>& t) {
    t.Field("debugMode", &UserInterfaceController::debugMode)
        .Field("gameManager", &UserInterfaceController::gameManager)
        .Field("localizer", &UserInterfaceController::localizer)
        .Field("tutorialManager", &UserInterfaceController::tutorialManager)
        .Field("gameServicesManager", &UserInterfaceController::gameServicesManager)
        .Field("windowTweenSpeed", &UserInterfaceController::windowTweenSpeed)
        .Field("rateInterval", &UserInterfaceController::rateInterval);
    t.Message("ShowMainMenu", &UserInterfaceController::ShowMainMenu)
        .Message("ShowInGamePanel", &UserInterfaceController::ShowInGamePanel)
        .Message("ShowPause", &UserInterfaceController::ShowPause)
        .Message("ClosePause", &UserInterfaceController::ClosePause)
        .Message("DisplayOptions", &UserInterfaceController::DisplayOptions)
        .Message("CloseOptions", &UserInterfaceController::CloseOptions)
        .Message("DisplayShop", &UserInterfaceController::DisplayShop)
        .Message("CloseShop", &UserInterfaceController::CloseShop)
        .Message("ShowAbilities", &UserInterfaceController::ShowAbilities)
        .Message("CloseAbilities", &UserInterfaceController::CloseAbilities)
        .Message("ShowJellyfishes", &UserInterfaceController::ShowJellyfishes)
        .Message("CloseJellyfishes", &UserInterfaceController::CloseJellyfishes)
        .Message("ShowEncyclopedia", &UserInterfaceController::ShowEncyclopedia)
        .Message("CloseEncyclopedia", &UserInterfaceController::CloseEncyclopedia)
        .Message("ShowDonationWindow", &UserInterfaceController::ShowDonationWindow)
        .Message("CloseDonationWindow", &UserInterfaceController::CloseDonationWindow)
        .Message("PlayTutorialAgain", &UserInterfaceController::PlayTutorialAgain)
        .Message("SkipTutorial", &UserInterfaceController::SkipTutorial)
        .Message("ActivateInGamePanel", &UserInterfaceController::ActivateInGamePanel)
        .Message("CloseInGamePanel", &UserInterfaceController::CloseInGamePanel)
        .Message("ToggleBlackMask", &UserInterfaceController::ToggleBlackMask)
        .Message("RefreshStarsLabels", &UserInterfaceController::RefreshStarsLabels)
        .Message("ShowEnergyBar", &UserInterfaceController::ShowEnergyBar)
        .Message("ShowScoreLabel", &UserInterfaceController::ShowScoreLabel)
        .Message("ShowStarButton", &UserInterfaceController::ShowStarButton)
        .Message("AddCollectedStar", &UserInterfaceController::AddCollectedStar)
        .Message("SignIn", &UserInterfaceController::SignIn)
        .Message("ShowAchievements", &UserInterfaceController::ShowAchievements)
        .Message("ShowLeaderboard", &UserInterfaceController::ShowLeaderboard);
    // Routines are registered apart from messages because they suspend and resume over time; a
    // method returning `engine::Routine` belongs in this kind of entry.
    t.Routine("UnlockControlsDelayed", &UserInterfaceController::UnlockControlsDelayed)
        .Routine("DestroyLogoDelayed", &UserInterfaceController::DestroyLogoDelayed);
    t.Message("AcceptRatePopUp", &UserInterfaceController::AcceptRatePopUp)
        .Message("DeclineRatePopUp", &UserInterfaceController::DeclineRatePopUp)
        .Message("ShowScreenshotWindow", &UserInterfaceController::ShowScreenshotWindow)
        .Message("CloseScreenshotWindow", &UserInterfaceController::CloseScreenshotWindow);
    t.Routine("DisplayScore", &UserInterfaceController::DisplayScore)
        .Routine("AnimateScore", &UserInterfaceController::AnimateScore);
}

// --- helpers shared by the concerns ---

GameManager* UserInterfaceController::Hub() const {
    // The assigned reference wins over the global instance. The result can still be null, and
    // callers in this class test it before use.
    if (GameManager* hub = gameManager.Get()) return hub;
    return GameManager::Instance();
}

// With no tutorial manager the answer is false, so Start and OnGameReset take the main menu
// branch.
bool UserInterfaceController::MustPlayIntroTutorial() const {
    return tutorialManager && tutorialManager->MustPlayIntroTutorial;
}

bool UserInterfaceController::InTutorial() const {
    return tutorialManager && tutorialManager->inTutorial;
}

void UserInterfaceController::PlaySound(const char* name) {
    engine::AudioSystem::Get().Play(name);
}

void UserInterfaceController::DebugLog(const char* line) const {
    if (debugMode) Tovek::Debugging::LoggerTovek::Log(line);
}

// --- life cycle ---

void UserInterfaceController::Awake() {
    // A reference that is already set is kept; the component on the same object is only the
    // fallback. Each may stay null after this, which is why later uses test them.
    if (!gameManager) gameManager = GetComponent<GameManager>();
    if (!localizer) localizer = GetComponent<Localizer>();
    if (!tutorialManager) tutorialManager = GetComponent<TutorialManager>();
    // Taken only when the start-up made one: the controller itself never needs to create the service.
    gameSaver = world().FindObjectOfType<Deeplume::Services::GameSaving::GameSaver>(true);
    Ombrel_Instance = Ombrel::Instance();
    // The stored count is cleared before `LoadRatePreferences` runs below, so a debug session
    // starts from zero pop-ups. In the reverse order the old count could already have been loaded.
    if (debugMode) {
        rateInterval = kDebugRateInterval;
        engine::PlayerPrefs::SetInt(SaveKey::TotalRatePopup, 0);
    }
    activeMenu = MenuType::main;
    // Has to precede the rest of Awake: the dialog, the options, the screen scaling and the
    // player's widgets all use references that this call fills.
    TakeTree();
    hasClickedScreenshotBtn = engine::PlayerPrefs::GetBool(SaveKey::HasClickedScreenshot, false);
    gameOver_->LoadRatePreferences();
    SetShown(tutorialDialog, false);
    // Init comes before `ShowSignedIn`, so the options helper is set up when it is told which
    // sign-in state to show. Without a services manager the player counts as signed out.
    options_->Init();
    if (!gameServicesManager) gameServicesManager = GetComponent<GameServicesManager>();
    options_->ShowSignedIn(gameServicesManager && gameServicesManager->IsPlayerLoggedIn());
    ManageScreenRatio();
    HandOverPlayerWidgets();
    RegisterState();
}

void UserInterfaceController::TakeTree() {
    // Copies the whole block of scene references in one assignment. An entry that is empty in the
    // tree therefore also replaces one set earlier on the controller. If there is no tree, the
    // controller keeps what it had.
    if (UserInterfaceTree* tree = world().FindObjectOfType<UserInterfaceTree>(true))
        static_cast<UserInterfaceSceneRefs&>(*this) = tree->refs;
    // These object references are derived from the components just copied, so they must follow the
    // assignment above or they would be overwritten by it.
    if (StarButton* button = starButton.Get()) starButtonGO = &button->gameObject();
    if (engine::UISprite* star = collectedStar.Get()) collectedStarGO = &star->gameObject();
    // Records the title's resting place, so it has to be read before anything moves the title.
    if (mainTitle) mainTitleBasePosition = mainTitle->transform.LocalPosition();
}

void UserInterfaceController::HandOverPlayerWidgets() {
    // The player's life bar and hints live in the window tree, which the player's template cannot name.
    GameManager* hub = Hub();
    // Both the hub and its player may be absent. The hand-over is then skipped entirely and is not
    // tried again from this class, as Awake is its one caller here.
    Jelly* player = hub ? hub->PlayerScript.Get() : nullptr;
    if (!player) return;
    // Each widget is passed on only when the tree supplied it, so a missing one leaves the
    // player's own reference untouched instead of clearing it.
    if (energyBar) player->energyBar = energyBar;
    if (energyBarBgrd) player->energyBarBgrd = energyBarBgrd;
    if (energyBarHint) {
        player->energyBarHint = energyBarHint;
        player->energyBarHintGO = &energyBarHint->gameObject();
    }
    if (starArrow) player->starArrow = starArrow;
    if (doubleTapHint) player->doubleTapHint = doubleTapHint;
    if (starButtonGO) player->starButton = starButtonGO;
    // The link back from the button, and the hint sprites below, are filled only when empty, so
    // values already set on those objects take precedence.
    if (StarButton* button = starButton.Get(); button && !button->playerScript) button->playerScript = player;
    if (Supersense* sense = player->supersense.Get(); sense && sense->hintSprites.empty())
        sense->hintSprites = supersenseHints;
}

void UserInterfaceController::RegisterState() {
    // The values are read when the callback runs, not at registration, so a snapshot shows the
    // state of that moment. Menus are written by name to keep it readable.
    engine::StateSnapshot::Register("UserInterfaceController", this, [this] {
        return nlohmann::json{{"activeMenu", MenuName(activeMenu)},
                              {"lastMenu", MenuName(lastMenu)},
                              {"UILock", UILock},
                              {"ControlsLocked", ControlsLocked},
                              {"blackMask", blackMask_->Opacity()},
                              {"scoreShown", gameOver_->scoreShown()},
                              {"bestScore", gameOver_->bestShown()},
                              {"newHighscore", gameOver_->newHighscore()},
                              {"starsWon", gameOver_->starsWon()},
                              {"hasClickedScreenshotBtn", hasClickedScreenshotBtn},
                              {"totalRatePopUps", gameOver_->totalRatePopUps}};
    });
}

void UserInterfaceController::Start() {
    RefreshStarsLabels();
    SetShown(InGamePanel, false);
    // With the intro tutorial due, no menu is scheduled and the lock is left alone.
    if (MustPlayIntroTutorial()) {
        SetShown(MainMenu, false);
    } else {
        // The lock covers the wait, so other window operations are refused until the menu arrives.
        // `ShowMainMenu` itself does not check the lock, which is why the delayed call still gets
        // through.
        Invoke("ShowMainMenu", kMainMenuDelay);
        UILock = true;
    }
    StartRoutine("DestroyLogoDelayed");
    StartRoutine("UnlockControlsDelayed");
    display_->SetCollectedStarOpacity(0.0f);
    blackMask_->SetOpacity(0.0f);
    // The share texts are fetched once here; a later change of language does not reach them
    // through this method.
    if (Localizer* loc = localizer.Get()) {
        shareScoreText = loc->GetLocal("sharedscore");
        shareHighscoreText = loc->GetLocal("sharedhighscore");
    }
    // Makes the logo a root object, so hiding or destroying its former parent no longer affects
    // it. From here on it is removed by the timed routine or by a game reset, whichever comes
    // first.
    if (engine::SceneObject* logo = tovekLogo.Get()) logo->transform.SetParent(nullptr);
}

engine::Routine UserInterfaceController::DestroyLogoDelayed() {
    co_await engine::Seconds(kLogoLifetime);
    // The logo is looked up after the wait, not before, because OnGameReset may have destroyed it
    // in the meantime.
    if (engine::SceneObject* logo = tovekLogo.Get()) world().Destroy(logo);
}

// Not a coroutine itself: it hands back the helper's routine unchanged. The wrapper exists on the
// controller so that the routine can be registered in Reflect and started by name.
engine::Routine UserInterfaceController::DisplayScore() {
    return gameOver_->DisplayScore();
}

engine::Routine UserInterfaceController::AnimateScore() {
    return gameOver_->AnimateScore();
}

void UserInterfaceController::ShowScreenshotWindow() {
    gameOver_->ShowScreenshotWindow();
}

void UserInterfaceController::CloseScreenshotWindow() {
    gameOver_->CloseScreenshotWindow();
}

void UserInterfaceController::AcceptRatePopUp() {
    gameOver_->AcceptRatePopUp();
}

void UserInterfaceController::DeclineRatePopUp() {
    gameOver_->DeclineRatePopUp();
}

void UserInterfaceController::ShowGameOverWindow(bool animateDownward) {
    gameOver_->ShowGameOverWindow(animateDownward);
}

// The controls stay locked for the whole wait, and the flag is cleared only if the routine runs to
// its end. Stopping it early would leave `ControlsLocked` set.
engine::Routine UserInterfaceController::UnlockControlsDelayed() {
    ControlsLocked = true;
    co_await engine::Seconds(kControlsLockTime);
    ControlsLocked = false;
}

void UserInterfaceController::OnEnable() {
    GameManager* hub = Hub();
    if (hub) {
        // Stores the hub that is about to receive the handlers. OnDisable reads this same
        // reference and does not ask `Hub()` again, so the handlers are removed from the object
        // they were added to even if the global instance has changed.
        gameManager = hub;
        hub->OnNewGame.Add(this, &UserInterfaceController::OnNewGame);
        hub->OnGameOver.Add(this, &UserInterfaceController::OnGameOver);
        hub->OnGameRestartRequest.Add(this, &UserInterfaceController::OnGameRestartRequest);
        hub->OnGameReset.Add(this, &UserInterfaceController::OnGameReset);
    }
    // Uses the reference found in Awake. If it is still null at this point, no login handlers are
    // added and later logins do not update the options buttons.
    if (GameServicesManager* services = gameServicesManager.Get()) {
        services->OnPlayerLogInSuccess.Add(this, &UserInterfaceController::OnGameServicesLogInSuccess);
        services->OnPlayerLogInFailed.Add(this, &UserInterfaceController::OnGameServicesLogInFailed);
        services->OnPlayerLogOut.Add(this, &UserInterfaceController::OnGameServicesLogOut);
    }
}

void UserInterfaceController::OnDisable() {
    // Never skipped, not even while the application pauses or quits: a handler left behind would be
    // called on a controller that is gone.
    if (GameManager* hub = gameManager.Get()) {
        // This list must mirror the one in OnEnable: a handler added there needs its removal here.
        hub->OnNewGame.Remove(this, &UserInterfaceController::OnNewGame);
        hub->OnGameOver.Remove(this, &UserInterfaceController::OnGameOver);
        hub->OnGameRestartRequest.Remove(this, &UserInterfaceController::OnGameRestartRequest);
        hub->OnGameReset.Remove(this, &UserInterfaceController::OnGameReset);
    }
    if (GameServicesManager* services = gameServicesManager.Get()) {
        services->OnPlayerLogInSuccess.Remove(this, &UserInterfaceController::OnGameServicesLogInSuccess);
        services->OnPlayerLogInFailed.Remove(this, &UserInterfaceController::OnGameServicesLogInFailed);
        services->OnPlayerLogOut.Remove(this, &UserInterfaceController::OnGameServicesLogOut);
    }
}

void UserInterfaceController::LateUpdate() {
    // The release is checked regularly, not triggered by the slide's completion, so the lock can
    // outlast the slide by a frame.
    navigation_->ReleaseLockOfEndedSlide();
}

// --- hub and service events ---

void UserInterfaceController::OnGameOver() {
    gameOver_->OnGameOver();
}

void UserInterfaceController::OnGameRestartRequest() {
    gameOver_->OnGameRestartRequest();
}

void UserInterfaceController::OnNewGame() {
    ShowInGamePanel();
}

void UserInterfaceController::OnGameReset() {
    if (engine::SceneObject* options = OptionsWindow.Get()) {
        // Puts the window at once into the state that a finished slide-out leaves: back at its
        // place and hidden. A reset may arrive while it is open or moving, and the next opening
        // expects it there.
        options->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
        options->SetActive(false);
    }
    ToggleBlackMask(false);
    if (engine::SceneObject* logo = tovekLogo.Get()) world().Destroy(logo);
    if (StarButton* button = starButton.Get()) button->reloaded = 0.0f;
    display_->SetCollectedStarOpacity(0.0f);
    // Shows whatever `curScore` holds when the event is raised, so the label reads zero only if
    // the hub has already cleared its score by then.
    if (GameManager* hub = Hub()) SetScoreText(hub->curScore);
    if (MustPlayIntroTutorial()) {
        SetShown(MainMenu, false);
        SetShown(InGamePanel, false);
    } else {
        ShowMainMenu();
        // Set after `ShowMainMenu`, so the lock is held whatever state that call left it in.
        UILock = true;
        // Back on the main menu, waiting in the egg.
        if (GameManager* hub = Hub(); hub && hub->musicController)
            hub->musicController->ChangeAudioMood(AudioMood::unborn);
    }
    // Removes any tint the label still carries from before the reset.
    if (engine::UILabel* label = shopStarsLbl.Get()) label->SetColor(engine::Color::white());
}

void UserInterfaceController::OnGameServicesLogInSuccess() {
    // The sign-in outcome arrives as an event, possibly long after the request, and the three
    // handlers bring the options buttons back in line with it.
    engine::Log::Info("Game Services: Log in success. Switch options buttons.");
    options_->ShowSignedIn(true);
}

void UserInterfaceController::OnGameServicesLogInFailed() {
    options_->ShowSignedIn(false);
}

void UserInterfaceController::OnGameServicesLogOut() {
    options_->ShowSignedIn(false);
}

// --- window operations ---

void UserInterfaceController::ShowMainMenu() {
    // The methods of this group add no checks of their own. Whether a request is accepted is
    // decided in the navigation helper, so a call may have no effect and the caller is not told.
    navigation_->ShowMainMenu();
}
void UserInterfaceController::ShowInGamePanel() {
    navigation_->ShowInGamePanel();
}
void UserInterfaceController::ShowPause() {
    navigation_->ShowPause();
}
void UserInterfaceController::ClosePause() {
    navigation_->ClosePause();
}
// Unlike its neighbours, this one has no entry in Reflect, so it can be called from code but not
// by name.
void UserInterfaceController::HidePauseWindow() {
    navigation_->HidePauseWindow();
}
void UserInterfaceController::DisplayOptions() {
    navigation_->DisplayOptions();
}
void UserInterfaceController::CloseOptions() {
    navigation_->CloseOptions();
}
void UserInterfaceController::DisplayShop() {
    navigation_->DisplayShop();
}
void UserInterfaceController::CloseShop() {
    navigation_->CloseShop();
}
void UserInterfaceController::ShowAbilities() {
    navigation_->ShowAbilities();
}
void UserInterfaceController::CloseAbilities() {
    navigation_->CloseAbilities();
}
void UserInterfaceController::ShowJellyfishes() {
    navigation_->ShowJellyfishes();
}
void UserInterfaceController::CloseJellyfishes() {
    navigation_->CloseJellyfishes();
}
void UserInterfaceController::ShowEncyclopedia() {
    navigation_->ShowEncyclopedia();
}
void UserInterfaceController::CloseEncyclopedia() {
    navigation_->CloseEncyclopedia();
}
void UserInterfaceController::ShowDonationWindow() {
    navigation_->ShowDonationWindow();
}
void UserInterfaceController::CloseDonationWindow() {
    navigation_->CloseDonationWindow();
}
void UserInterfaceController::PlayTutorialAgain() {
    navigation_->PlayTutorialAgain();
}

void UserInterfaceController::SkipTutorial() {
    // The tutorial ends before the restart is requested; the other way round, the restart would
    // begin with the tutorial still running.
    if (TutorialManager* tutorial = tutorialManager.Get()) tutorial->EndTutorial();
    if (GameManager* hub = Hub()) hub->Restart();
}

void UserInterfaceController::ActivateInGamePanel() {
    // Changes visibility only: `activeMenu` and the lock stay as they are. `ShowInGamePanel` is
    // the call that goes through the navigation.
    SetShown(InGamePanel, true);
}
void UserInterfaceController::CloseInGamePanel() {
    SetShown(InGamePanel, false);
}

// --- black mask ---

void UserInterfaceController::ToggleBlackMask(bool activate) {
    blackMask_->Toggle(activate);
}
void UserInterfaceController::BlackMaskToBlack() {
    // The short form fades over 0.3 seconds without delay.
    blackMask_->ToBlack(0.3f, 0.0f);
}
void UserInterfaceController::BlackMaskToBlack(float duration, float delay) {
    blackMask_->ToBlack(duration, delay);
}
void UserInterfaceController::BlackMaskToTransparent() {
    blackMask_->ToTransparent();
}
void UserInterfaceController::UpdateBlackMaskOpacity(float opacity) {
    blackMask_->SetOpacity(opacity);
}
void UserInterfaceController::DisableBlackMask() {
    blackMask_->Disable();
}

// --- in-game display ---

void UserInterfaceController::RefreshStarsLabels() {
    display_->RefreshStarsLabels();
}
void UserInterfaceController::RefreshShop() {
    display_->RefreshShop();
}
void UserInterfaceController::UpdateStarLabel(float value) {
    display_->UpdateStarLabel(value);
}
void UserInterfaceController::UpdateAbilitiesStarLabel(float value) {
    display_->UpdateAbilitiesStarLabel(value);
}
void UserInterfaceController::ShowEnergyBar() {
    display_->ShowEnergyBar();
}
void UserInterfaceController::ShowScoreLabel() {
    display_->ShowScoreLabel();
}
void UserInterfaceController::ShowStarButton() {
    display_->ShowStarButton();
}
void UserInterfaceController::AddCollectedStar() {
    display_->AddCollectedStar();
}
void UserInterfaceController::HideEnergyBar() {
    // The bar and its background are separate objects and must be hidden together, or an empty
    // frame stays on screen.
    SetShown(energyBar, false);
    SetShown(energyBarBgrd, false);
}
void UserInterfaceController::HideScoreLabel() {
    SetShown(scoreLbl, false);
}
void UserInterfaceController::HideStarButton() {
    SetShown(starButtonGO, false);
}
void UserInterfaceController::ShowStarBalance(const std::string& text) {
    if (StarButton* button = starButton.Get()) button->AddStars(text);
}
void UserInterfaceController::SetScoreText(int score) {
    if (engine::UILabel* label = scoreLbl.Get()) label->SetText(std::to_string(score));
}

// --- options ---

void UserInterfaceController::SetMusicVolume() {
    options_->SetMusicVolume();
}
void UserInterfaceController::SetSFXVolume() {
    options_->SetSFXVolume();
}

void UserInterfaceController::SignIn() {
    // The loading indicator takes the button's place until one of the login handlers answers,
    // which also keeps the button from being pressed twice.
    SetShown(optionsSignInButton, false);
    SetShown(optionsSignInLoadingIndicator, true);
    if (GameServicesManager* services = gameServicesManager.Get())
        services->LogIn();
    else
        OnGameServicesLogInFailed();
}

void UserInterfaceController::ShowAchievements() {
    if (GameServicesManager* services = gameServicesManager.Get()) services->ShowAchievements();
}

void UserInterfaceController::ShowLeaderboard() {
    if (GameServicesManager* services = gameServicesManager.Get()) services->ShowLeaderboard();
}

int UserInterfaceController::GetUIWidth() const {
    // The root's own measure is preferred when there is one; the calculation below is the
    // fallback.
    engine::UIRoot* root = uiRoot ? uiRoot->GetComponent<engine::UIRoot>() : nullptr;
    if (root) return root->GetUIWidth();
    int w = engine::Screen::width(), h = engine::Screen::height();
    // No screen height yet (a minimised window): nothing to scale by.
    if (h <= 0) return 0;
    // Scales the screen to a height of 1280 units and rounds the width up: 1080 by 2340 gives
    // 590.77, so 591. The constant is a double on purpose, as 1280 / 2340 in integers would be
    // zero.
    return static_cast<int>(std::ceil(1280.0 / h * w));
}

int UserInterfaceController::GetUIHeight() const {
    engine::UIRoot* root = uiRoot ? uiRoot->GetComponent<engine::UIRoot>() : nullptr;
    // The fallback is the same 1280 that `GetUIWidth` scales by. The two must change together, or
    // width and height would describe different screens.
    return root ? root->GetUIHeight() : 1280;
}

// --- narrow and wide screens ---

void UserInterfaceController::ManageScreenRatio() {
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (w <= 0 || h <= 0) return;  // a zero screen height is never divided by
    // Width over height, so a smaller value is a narrower screen: 1080 by 2400 gives 0.45. The
    // tests below are independent, and a very narrow screen passes through several of them.
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    Tovek::Debugging::LoggerTovek::Log(engine::Format("screen ratio : {0}", aspect));
    // The mask survives only at 0.43 or below. A 1080 by 2400 screen loses it, while 1080 by 2520,
    // at about 0.429, keeps it.
    if (aspect > 0.43f)
        if (engine::SceneObject* mask = visibilityReductionMask.Get()) world().Destroy(mask);
    if (aspect < 0.5f) {
        int uiWidth = GetUIWidth();
        // With the fallback width, 1080 by 2400 is 576 units wide, so the windows take 0.85.
        float scale = uiWidth >= 500 ? 0.85f : static_cast<float>(uiWidth) / 540.0f;
        correctedWindowScale = {scale, scale, scale};
        for (const auto* window : {&PausePanel, &GameOverPanel, &ratePopUpGO, &ShopWindow, &jellyfishWindow,
                                   &abilitiesWindow, &encyclopediaWindow, &OptionsWindow, &donationWindow})
            if (engine::SceneObject* o = window->Get()) o->transform.SetLocalScale(correctedWindowScale);
        // The screenshot widget is a further tenth smaller than the windows: 0.85 becomes 0.765.
        if (engine::SceneObject* widget = ScreenshotWidget.Get())
            widget->transform.SetLocalScale(correctedWindowScale * 0.9f);
        // At 570 units the factor would be 460 / 460, or one, so the shrinking sets in without a
        // jump; 549 units give 439 / 460, about 0.95. It multiplies the present scale, so running
        // this method twice would shrink the toast twice.
        if (uiWidth < 570)
            if (engine::SceneObject* toast = discoveryNotificationTsfm.Get())
                toast->transform.SetLocalScale(toast->transform.LocalScale() *
                                               (static_cast<float>(uiWidth - 110) / 460.0f));
    }
    // Also applies to screens already handled above, but to other objects: the title and the menu
    // buttons are not in the window list. At 720 by 1280 the aspect is 0.5625 and the scale 0.9.
    // The scale is set outright, so repeating it changes nothing.
    if (aspect < 0.62f) {
        float s = aspect / 0.625f;
        for (const auto* o : {&mainTitle, &mainMenuButtons})
            if (engine::SceneObject* object = o->Get()) object->transform.SetLocalScale({s, s, s});
    }
}
