#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/InGame/Player/IPlayerDisplay.h"
#include "game/UI/Windows/UserInterfaceSceneRefs.h"

namespace engine {
class TweenScale;
}
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class GameManager;
class GameServicesManager;
class Localizer;
class Ombrel;
class TutorialManager;
class UIBlackMask;
class UIInGameDisplay;
class UIOptions;
class UIGameOverSequence;
class UIWindowNavigation;

// The one window state machine of the game scene, on the hub's object: which window is open
// (`activeMenu`) and which was open before (`lastMenu`), the slide lock `UILock` that makes window
// operations refuse while a window moves, and `ControlsLocked`, which the player's touch handlers read.
// It opens and closes every full-screen window, owns the black mask, the options and the in-game
// display, and answers the hub's run events. The work is split by concern into helpers it owns
// (navigation, in-game display, options, mask, the end of a run); this class keeps the shared state
// and the operations the scene's buttons and the rest of the game call.
class UserInterfaceController : public engine::Component,
                                public IPlayerDisplay,
                                public UserInterfaceSceneRefs {
public:
    // Stored in activeMenu and lastMenu; the numbers matter: the allowed-from rules are bit sets of them.
    enum class MenuType {
        main = 0,
        inGame = 1,
        pause = 2,
        screenshot = 3,
        gameOver = 4,
        deathScreenshot = 5,
        abilities = 6,
        shop = 7,
        options = 8,
        credits = 9,
        incentive = 10,
        googlePlayConnect = 11,
        encyclopedia = 12,
        jellyfishes = 13,
        donation = 14,
    };
    static const char* MenuName(MenuType menu);
    static constexpr uint32_t Bit(MenuType m) { return 1u << static_cast<uint32_t>(m); }

    UserInterfaceController();
    ~UserInterfaceController() override;

    // --- switches and collaborators ---
    bool debugMode = false;
    engine::Ref<GameManager> gameManager;
    engine::Ref<Localizer> localizer;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<Ombrel> Ombrel_Instance;
    engine::Ref<GameServicesManager> gameServicesManager;

    // --- locks and state ---
    bool UILock = false;
    bool ControlsLocked = false;
    MenuType activeMenu = MenuType::main;
    MenuType lastMenu = MenuType::main;

    // --- layout ---
    engine::Vector3 mainTitleBasePosition;
    engine::Vector3 correctedWindowScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 vector3AlmostZero{0.01f, 0.01f, 0.01f};
    float windowTweenSpeed = 0.5f;

    // --- options ---
    bool musicMuted = false;
    bool sfxMuted = false;

    // --- in-game display ---
    engine::Ref<engine::TweenScale> energyBarTween;
    engine::Ref<engine::SceneObject> starButtonGO;
    engine::Ref<engine::SceneObject> collectedStarGO;

    // --- game over and rate prompt state read at creation ---
    bool hasClickedScreenshotBtn = false;
    std::string shareScoreText;
    std::string shareHighscoreText;
    std::string scoreTextToShare;
    int rateInterval = 60;

    // --- game over and rate prompt ---
    void AcceptRatePopUp();
    void DeclineRatePopUp();
    void ShowGameOverWindow(bool animateDownward);
    engine::Routine DisplayScore();
    engine::Routine AnimateScore();
    void ShowScreenshotWindow();
    void CloseScreenshotWindow();

    // --- window operations (bound to the scene's buttons by name) ---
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
    void SkipTutorial();
    void ActivateInGamePanel();
    void CloseInGamePanel();
    void UnlockUI() { UILock = false; }

    // --- black mask ---
    void ToggleBlackMask(bool activate);
    void BlackMaskToBlack() override;
    void BlackMaskToBlack(float duration, float delay);
    void BlackMaskToTransparent() override;
    void UpdateBlackMaskOpacity(float opacity);
    void DisableBlackMask();

    // --- in-game display ---
    void RefreshStarsLabels();
    void RefreshShop();
    void UpdateStarLabel(float value);
    void UpdateAbilitiesStarLabel(float value);
    void ShowEnergyBar();
    void ShowScoreLabel();
    void ShowStarButton();
    void AddCollectedStar();
    void HideEnergyBar() override;
    void HideScoreLabel() override;
    void HideStarButton() override;
    void ShowStarBalance(const std::string& text) override;
    // The hub's score written into the score label.
    void SetScoreText(int score);

    // --- options ---
    void SetMusicVolume();
    void SetSFXVolume();
    void SignIn();
    void ShowAchievements();
    void ShowLeaderboard();
    // The UI width and height in UI units for the current screen.
    int GetUIWidth() const;
    int GetUIHeight() const;

    // Locks touch input at once and unlocks it 3 s (game time) later.
    engine::Routine UnlockControlsDelayed();

    // --- engine hooks ---
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<UserInterfaceController>& t);

    // The helpers, for the ones that call each other.
    UIWindowNavigation& navigation() { return *navigation_; }
    UIBlackMask& blackMask() { return *blackMask_; }
    UIInGameDisplay& display() { return *display_; }
    UIOptions& options() { return *options_; }
    UIGameOverSequence& gameOverSequence() { return *gameOver_; }

    // The hub of this controller (the scene's, else the one found by tag), or nullptr.
    GameManager* Hub() const;
    bool MustPlayIntroTutorial() const;
    bool InTutorial() const;
    // "Pop" and "PopUp", the window sounds.
    static void PlaySound(const char* name);
    // A navigation line, written only with debugMode.
    void DebugLog(const char* line) const;

private:
    void OnNewGame();
    void OnGameOver();
    void OnGameRestartRequest();
    void OnGameReset();
    void OnGameServicesLogInSuccess();
    void OnGameServicesLogInFailed();
    void OnGameServicesLogOut();
    engine::Routine DestroyLogoDelayed();
    void TakeTree();
    void ManageScreenRatio();
    void HandOverPlayerWidgets();
    void RegisterState();

    std::unique_ptr<UIWindowNavigation> navigation_;
    std::unique_ptr<UIBlackMask> blackMask_;
    std::unique_ptr<UIInGameDisplay> display_;
    std::unique_ptr<UIOptions> options_;
    std::unique_ptr<UIGameOverSequence> gameOver_;
    bool subscribed_ = false;
};
