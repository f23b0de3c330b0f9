#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class UILabel;
class UISlider;
class UISprite;
class UITexture;
class Widget;
}  // namespace engine
class AbilitySlot;
class MainMenu;
class StarButton;

// The window controller's references into the window tree. The tree is its own template, so the scene
// cannot point the controller at its objects; the tree's UserInterfaceTree carries this set instead and
// the controller takes it when it is created. A member left empty is a window the scene does not have:
// the operations that need it do nothing visible.
struct UserInterfaceSceneRefs {
    engine::Ref<engine::SceneObject> uiRoot;

    engine::Ref<engine::SceneObject> MainMenu;
    engine::Ref<::MainMenu> mainMenuScript;
    engine::Ref<engine::SceneObject> mainTitle;
    engine::Ref<engine::SceneObject> mainMenuButtons;
    engine::Ref<engine::SceneObject> InGamePanel;
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> pauseWindowNormalBtns;
    engine::Ref<engine::SceneObject> tutorialPauseButtons;
    engine::Ref<engine::SceneObject> OptionsWindow;
    engine::Ref<engine::SceneObject> ShopWindow;
    engine::Ref<engine::UILabel> shopStarsLbl;
    engine::Ref<engine::SceneObject> abilitiesWindow;
    engine::Ref<engine::UILabel> abilitiesStarsLbl;
    engine::Ref<engine::SceneObject> jellyfishWindow;
    engine::Ref<engine::SceneObject> encyclopediaWindow;
    engine::Ref<engine::SceneObject> donationWindow;
    engine::Ref<engine::SceneObject> GameOverPanel;
    engine::Ref<engine::SceneObject> ScreenshotWidget;
    engine::Ref<engine::SceneObject> ratePopUpGO;
    engine::Ref<engine::UILabel> starsWonLabel;
    engine::Ref<engine::UILabel> GameOverScoreLbl;
    engine::Ref<engine::SceneObject> bestScoreD;
    engine::Ref<engine::UILabel> bestScoreLbl;
    engine::Ref<engine::SceneObject> newHighscoreD;
    engine::Ref<engine::Widget> gameOverWindowBgrd;
    engine::Ref<engine::SceneObject> gameOverScreenshotBtn;
    // The death picture on the game-over window and the watermarked copy in the death-screenshot view:
    // the screenshot controller fills them.
    engine::Ref<engine::UITexture> ScreenshotContainer;
    engine::Ref<engine::UITexture> ScreenshotWidgetTexture;

    engine::Ref<engine::UISprite> blackMaskSprite;

    engine::Ref<engine::UISlider> musicSlider;
    engine::Ref<engine::UISlider> sfxSlider;
    engine::Ref<engine::SceneObject> optionsSignIn;
    engine::Ref<engine::SceneObject> optionsSignInButton;
    engine::Ref<engine::SceneObject> optionsSignInLoadingIndicator;
    engine::Ref<engine::SceneObject> optionsServiceButtons;

    engine::Ref<engine::SceneObject> tovekLogo;
    engine::Ref<engine::SceneObject> visibilityReductionMask;
    engine::Ref<engine::SceneObject> discoveryNotificationTsfm;

    engine::Ref<engine::UISprite> energyBar;
    engine::Ref<engine::UISprite> energyBarBgrd;
    // The low-light hint beside the bar and the tutorial's star arrow and double-tap pictogram: the
    // player shows and hides them.
    engine::Ref<engine::UISprite> energyBarHint;
    engine::Ref<engine::SceneObject> starArrow;
    engine::Ref<engine::SceneObject> doubleTapHint;
    engine::Ref<engine::UILabel> scoreLbl;
    engine::Ref<StarButton> starButton;
    engine::Ref<engine::UISprite> collectedStar;
    engine::Ref<engine::UILabel> tutorialDialogLbl;
    engine::Ref<engine::SceneObject> tutorialDialog;

    // Handed to the ability manager and the player's sense ability, which live outside the tree.
    std::vector<engine::Ref<AbilitySlot>> abilitySlots;
    engine::Ref<engine::SceneObject> abilitySlotHint;
    std::vector<engine::Ref<engine::UISprite>> supersenseHints;

    static void Fields(engine::StructFields<UserInterfaceSceneRefs>& f);
};
