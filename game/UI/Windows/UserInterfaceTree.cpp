/*
 * Gives the window tree's references their text names for the engine's type registry, in two
 * levels. The component registers its whole reference set as one field, and the set then names its
 * own members, so content that fills a tree nests the members under that single field. Nothing
 * here runs per frame or touches a window. The includes supply definitions for widget and button
 * types that the header only forward-declares.
 */
#include "game/UI/Windows/UserInterfaceTree.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Windows/AbilitySlot.h"
#include "game/UI/Windows/MainMenu.h"

// The component exposes just the one struct field; the member names inside it come from
// UserInterfaceSceneRefs::Fields, so a new reference is added there and not here.
void UserInterfaceTree::Reflect(engine::TypeBuilder<UserInterfaceTree>& t) {
    t.Field("refs", &UserInterfaceTree::refs);
}

// Each string is spelled exactly like its member, and all members of the struct appear, in
// declaration order. A reference added to the struct needs its own entry here, or the codec has no
// name for it. Changing a string changes the name that content must use, even when the C++ member
// keeps its own.
void UserInterfaceSceneRefs::Fields(engine::StructFields<UserInterfaceSceneRefs>& f) {
    using R = UserInterfaceSceneRefs;
    // R::MainMenu is the scene object of that window, while mainMenuScript refers to the component
    // of class ::MainMenu. The vectors go through the same Field call as the single references.
    f.Field("uiRoot", &R::uiRoot)
        .Field("MainMenu", &R::MainMenu)
        .Field("mainMenuScript", &R::mainMenuScript)
        .Field("mainTitle", &R::mainTitle)
        .Field("mainMenuButtons", &R::mainMenuButtons)
        .Field("InGamePanel", &R::InGamePanel)
        .Field("PausePanel", &R::PausePanel)
        .Field("pauseWindowNormalBtns", &R::pauseWindowNormalBtns)
        .Field("tutorialPauseButtons", &R::tutorialPauseButtons)
        .Field("OptionsWindow", &R::OptionsWindow)
        .Field("ShopWindow", &R::ShopWindow)
        .Field("shopStarsLbl", &R::shopStarsLbl)
        .Field("abilitiesWindow", &R::abilitiesWindow)
        .Field("abilitiesStarsLbl", &R::abilitiesStarsLbl)
        .Field("jellyfishWindow", &R::jellyfishWindow)
        .Field("encyclopediaWindow", &R::encyclopediaWindow)
        .Field("donationWindow", &R::donationWindow)
        .Field("GameOverPanel", &R::GameOverPanel)
        .Field("ScreenshotWidget", &R::ScreenshotWidget)
        .Field("ratePopUpGO", &R::ratePopUpGO)
        .Field("starsWonLabel", &R::starsWonLabel)
        .Field("GameOverScoreLbl", &R::GameOverScoreLbl)
        .Field("bestScoreD", &R::bestScoreD)
        .Field("bestScoreLbl", &R::bestScoreLbl)
        .Field("newHighscoreD", &R::newHighscoreD)
        .Field("gameOverWindowBgrd", &R::gameOverWindowBgrd)
        .Field("gameOverScreenshotBtn", &R::gameOverScreenshotBtn)
        .Field("ScreenshotContainer", &R::ScreenshotContainer)
        .Field("ScreenshotWidgetTexture", &R::ScreenshotWidgetTexture)
        .Field("blackMaskSprite", &R::blackMaskSprite)
        .Field("musicSlider", &R::musicSlider)
        .Field("sfxSlider", &R::sfxSlider)
        .Field("optionsSignIn", &R::optionsSignIn)
        .Field("optionsSignInButton", &R::optionsSignInButton)
        .Field("optionsSignInLoadingIndicator", &R::optionsSignInLoadingIndicator)
        .Field("optionsServiceButtons", &R::optionsServiceButtons)
        .Field("tovekLogo", &R::tovekLogo)
        .Field("visibilityReductionMask", &R::visibilityReductionMask)
        .Field("discoveryNotificationTsfm", &R::discoveryNotificationTsfm)
        .Field("energyBar", &R::energyBar)
        .Field("energyBarBgrd", &R::energyBarBgrd)
        .Field("energyBarHint", &R::energyBarHint)
        .Field("starArrow", &R::starArrow)
        .Field("doubleTapHint", &R::doubleTapHint)
        .Field("scoreLbl", &R::scoreLbl)
        .Field("starButton", &R::starButton)
        .Field("collectedStar", &R::collectedStar)
        .Field("tutorialDialogLbl", &R::tutorialDialogLbl)
        .Field("tutorialDialog", &R::tutorialDialog)
        .Field("abilitySlots", &R::abilitySlots)
        .Field("abilitySlotHint", &R::abilitySlotHint)
        .Field("supersenseHints", &R::supersenseHints);
}
