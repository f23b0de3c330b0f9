/*
 * Runs everything between a death and the next game. OnGameOver records the stars, and
 * DisplayScore saves the score, builds the share text and brings in the window, from which the
 * player can open the screenshot view or restart. A restart fades to full black and then asks the
 * hub to restart, unless the rating prompt is up; closing the prompt then does it. The
 * controller's activeMenu decides which requests are accepted, and its UILock holds off input
 * while windows slide. OnGameOver must come first, because the window's star count uses the totals
 * it stores.
 */
#include "game/UI/Windows/UIGameOverSequence.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Url.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/UI/Windows/UIBlackMask.h"
#include "game/UI/Windows/UIInGameDisplay.h"
#include "game/UI/Windows/UIShow.h"
#include "game/UI/Windows/UIWindowNavigation.h"
#include "game/UI/Windows/UserInterfaceController.h"

using MenuType = UserInterfaceController::MenuType;

namespace {
constexpr float kMaskDelay = 0.1f;
// Added to the mask's delay, so the window starts to come in 0.5 s after DisplayScore begins.
constexpr float kWindowDelay = 0.4f;
constexpr float kSlide = 0.5f;
constexpr float kSlideDelay = 0.1f;
constexpr float kStarCountDelay = 1.5f;
constexpr float kStarCountDuration = 1.0f;

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.Get()) l->SetText(text);
}
}  // namespace

// With score 120, best 300 and the text "best", German gives "120! 300 best", Korean "120 best
// 300!" and the default "120 best 300! " followed by the web domain. A new best uses only the
// score and highscoreText, with no space added between them, so that text must bring its own.
std::string UIGameOverSequence::ShareText(AppLanguage language, int score, int best, bool newBest,
                                          const std::string& scoreText, const std::string& highscoreText) {
    std::string s = std::to_string(score), b = std::to_string(best);
    if (newBest) return s + highscoreText;
    switch (language) {
        case AppLanguage::Chinese:
        case AppLanguage::German:
        case AppLanguage::Japanese:
            return s + "! " + b + " " + scoreText;
        case AppLanguage::Korean:
            return s + " " + scoreText + " " + b + "!";
        default:
            return s + " " + scoreText + " " + b + "! " + std::string(kWebDomain);
    }
}

bool UIGameOverSequence::RatePromptDue(bool tutorial, bool rated, int shown, int minutesPlayed, int lastTime,
                                       int interval) {
    // The interval runs from the last prompt: with lastTime 30 and interval 20, the next one is
    // due from minute 50.
    return !tutorial && !rated && shown < kMaxRatePrompts && minutesPlayed >= lastTime + interval;
}

void UIGameOverSequence::LoadRatePreferences() {
    hasRated = engine::PlayerPrefs::GetBool(SaveKey::HasRated, false);
    // The other two values only matter while the player has not rated, since RatePromptDue is
    // false afterwards.
    if (hasRated) return;
    lastRateTime = engine::PlayerPrefs::GetInt(SaveKey::LastRateTime, 0);
    totalRatePopUps = engine::PlayerPrefs::GetInt(SaveKey::TotalRatePopup, 0);
}

void UIGameOverSequence::SetStarLabel(float value) {
    SetText(ui_.starsWonLabel, engine::UIText::ThreeDigits(engine::UIText::RoundHalfToEven(value)));
}

void UIGameOverSequence::AnimateStarLabel(float from, float to) {
    gameOverStarsTween.Kill();
    // The count waits 1.5 s before it starts, so the label is set to the starting value at once.
    SetStarLabel(from);
    gameOverStarsTween =
        engine::Tween::Value(from, to, kStarCountDuration, [this](float v) { SetStarLabel(v); })
            .SetDelay(kStarCountDelay)
            .SetUpdate(true);
}

void UIGameOverSequence::OnGameOver() {
    if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->KillAll();
    // KillAll has ended any star count as well, so the old handle is dropped.
    gameOverStarsTween = {};
    ui_.ControlsLocked = true;
    GameManager* hub = ui_.Hub();
    starsWon_ = hub ? hub->starsCollected : 0;
    // The balance is taken as already including the stars won: 500 with 12 won later counts up
    // from 488 to 500.
    endGameStars = static_cast<float>(Wallet::Stars());
    if (starsWon_ > 0)
        SetText(ui_.starsWonLabel, "+" + std::to_string(starsWon_));
    else
        SetStarLabel(endGameStars);
    // While the intro tutorial is still to be played, the score is neither saved nor shown from
    // here.
    if (!ui_.MustPlayIntroTutorial()) ui_.StartRoutine("DisplayScore");
}

engine::Routine UIGameOverSequence::DisplayScore() {
    GameManager* hub = ui_.Hub();
    if (!hub) co_return;
    if (ScreenshotController* shots = hub->screenshotController.Get())
        shots->StartRoutine("ApplyDeathScreenshot");
    SetText(ui_.GameOverScoreLbl, "0");
    auto* saver = ui_.gameSaver.Get();
    // Read before SaveScore, which may replace it: the share text needs the best score as it stood
    // before this game.
    int best = saver ? saver->CurrentSavedGame().Highscore : 0;
    int score = hub->curScore;
    if (Ombrel* play = ui_.Ombrel_Instance.Get()) play->SubmitScore(score);
    // Without a saver this is false, so the game is shown as no new best.
    newHighscore_ = saver && saver->SaveScore(score);
    SetShown(ui_.newHighscoreD, newHighscore_);
    SetShown(ui_.bestScoreD, !newHighscore_);
    bestShown_ = newHighscore_ ? score : (saver ? saver->CurrentSavedGame().Highscore : best);
    if (!newHighscore_) SetText(ui_.bestScoreLbl, std::to_string(bestShown_));
    // The share text goes out in the language the player reads the game in.
    AppLanguage language = ui_.localizer ? ui_.localizer->ActiveLanguage() : AppLanguage::English;
    ui_.scoreTextToShare =
        ShareText(language, score, best, newHighscore_, ui_.shareScoreText, ui_.shareHighscoreText);
    // Set before the waits below; a restart arriving during them cancels this routine and clears
    // the flag again.
    hub->showGameOver = true;
    co_await engine::Seconds(kMaskDelay);
    ui_.ToggleBlackMask(true);
    co_await engine::Seconds(kWindowDelay);
    // Done before the slide, so that the window comes in at its final height.
    ResizeGameOverWindow();
    ShowGameOverWindow(true);
    ui_.StartRoutine("AnimateScore");
}

engine::Routine UIGameOverSequence::AnimateScore() {
    // Nothing follows the count's short pause, so the routine ends with the score written.
    if (GameManager* hub = ui_.Hub()) scoreShown_ = hub->curScore;
    SetText(ui_.GameOverScoreLbl, std::to_string(scoreShown_));
    co_return;
}

void UIGameOverSequence::ResizeGameOverWindow() {
    if (engine::Widget* background = ui_.gameOverWindowBgrd.Get()) background->SetHeight(kWindowHeight);
    if (engine::SceneObject* control = ui_.gameOverScreenshotBtn.Get()) {
        engine::Vector3 at = control->transform.LocalPosition();
        control->transform.SetLocalPosition({at.x, kScreenshotControlY, at.z});
    }
}

void UIGameOverSequence::ShowScreenshotWindow() {
    if (ui_.UILock || ui_.activeMenu != MenuType::gameOver) return;
    // A refused toggle leaves both the menu state and the saved flag untouched.
    if (!ToggleScreenshotWindow(true)) return;
    if (!ui_.hasClickedScreenshotBtn) {
        // The preference is written only the first time the view is opened.
        ui_.hasClickedScreenshotBtn = true;
        engine::PlayerPrefs::SetBool(SaveKey::HasClickedScreenshot, true);
    }
    ui_.navigation().Enter(MenuType::deathScreenshot);
}

void UIGameOverSequence::CloseScreenshotWindow() {
    if (ui_.UILock || ui_.activeMenu != MenuType::deathScreenshot) return;
    // The menu state is not set here: ShowGameOverWindow, called by the toggle, returns it to the
    // game-over window.
    ToggleScreenshotWindow(false);
}

// Returns false, with nothing changed, when the view cannot be moved now. Opening slides the
// game-over window out and the view in; closing does the reverse.
bool UIGameOverSequence::ToggleScreenshotWindow(bool activate) {
    GameManager* hub = ui_.Hub();
    engine::SceneObject* view = ui_.ScreenshotWidget.Get();
    // Outside a game over there is no death to show; taking the lock here would hold it for good.
    if (ui_.UILock || !hub || !hub->gameOver || !view) return false;
    UIWindowNavigation& nav = ui_.navigation();
    nav.TakeLock();
    engine::SceneObject* window = ui_.GameOverPanel.Get();
    view->SetActive(true);
    // Both objects are first centred, so that each slide starts or ends from a known place.
    view->transform.SetPosition({0.0f, 0.0f, 0.0f});
    if (window) window->transform.SetPosition({0.0f, 0.0f, 0.0f});
    if (activate) {
        // The window leaves by the same distance as the view arrives, with the same time and ease,
        // so the two move as one.
        if (window)
            engine::Tween::MoveY(window->transform, -kScreenshotViewAway, kSlide)
                .SetEase(engine::Ease::InOutExpo)
                .SetUpdate(true);
        nav.HoldLockUntilEnd(engine::Tween::MoveY(view->transform, 0.0f, kSlide)
                                 .From(kScreenshotViewAway)
                                 .SetEase(engine::Ease::InOutExpo)
                                 .SetUpdate(true)
                                 .OnComplete([this] { ui_.UnlockUI(); }));
        AnalyticsToolkit::AnalyticsCustomEvent("window_deathScreenshot",
                                               {{"difficulty", std::to_string(hub->Difficulty)},
                                                {"score", std::to_string(hub->curScore)},
                                                {"causeOfDeath", DeathTypeName(hub->causeOfDeath)}});
        return true;
    }
    // The callback holds a reference and tests it, as the view may be gone by the time the slide
    // ends.
    engine::Ref<engine::SceneObject> ref = view;
    engine::Tween::MoveY(view->transform, kScreenshotViewAway, kSlide)
        .SetEase(engine::Ease::InOutExpo)
        .SetUpdate(true)
        .OnComplete([this, ref] {  // DisableScreenshotWindow
            if (engine::SceneObject* v = ref.Get()) v->SetActive(false);
            ui_.UnlockUI();
        });
    // The game-over window comes back from below and the state returns to it; its slide holds the lock.
    ShowGameOverWindow(false);
    return true;
}

// Serves two cases: the first showing after a death, which also pauses the game and counts the
// stars, and the return from the screenshot view, which only slides the window back.
void UIGameOverSequence::ShowGameOverWindow(bool animateDownward) {
    UIWindowNavigation& nav = ui_.navigation();
    engine::SceneObject* window = ui_.GameOverPanel.Get();
    nav.TakeLock();
    if (window) window->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    nav.SlideIn(window, animateDownward ? kWindowFromAbove : kWindowFromBelow, kSlide, kSlideDelay,
                animateDownward ? engine::Ease::OutExpo : engine::Ease::InOutExpo);
    // Must be tested before Enter changes the state. It holds only on the first showing, so coming
    // back from the screenshot does not count the stars again.
    if (ui_.activeMenu == MenuType::inGame) {
        ui_.display().HideElements();
        SetShown(ui_.InGamePanel, false);
        if (GameManager* hub = ui_.Hub()) hub->PauseGame();
        if (starsWon_ > 0) AnimateStarLabel(endGameStars - static_cast<float>(starsWon_), endGameStars);
    }
    nav.Enter(MenuType::gameOver);
}

void UIGameOverSequence::CloseGameOverWindow(bool upward) {
    engine::SceneObject* window = ui_.GameOverPanel.Get();
    if (!window) return;
    engine::Ref<engine::SceneObject> ref = window;
    engine::Tween::LocalMoveY(window->transform, upward ? kWindowOut : -kWindowOut, kSlide)
        .SetEase(engine::Ease::OutExpo)
        .SetUpdate(true)
        .OnComplete([this, ref] {  // ResetGameOverWindow
            // Unlike HideGameOver, this close also releases the UI lock.
            ui_.UnlockUI();
            if (engine::SceneObject* w = ref.Get()) {
                // Returned to the centre before it is hidden, so the offset of the slide does not
                // remain on the panel.
                w->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
                w->SetActive(false);
            }
        });
}

// Slides the window to a height chosen by the caller and leaves the lock and the game-over flags
// alone.
void UIGameOverSequence::HideGameOver(float to) {
    engine::SceneObject* window = ui_.GameOverPanel.Get();
    if (!window) return;
    engine::Ref<engine::SceneObject> ref = window;
    engine::Tween::LocalMoveY(window->transform, to, kSlide)
        .SetEase(engine::Ease::OutExpo)
        .SetUpdate(true)
        .OnComplete([ref] {  // DisableGameOverPanel
            if (engine::SceneObject* w = ref.Get()) {
                w->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
                w->SetActive(false);
            }
        });
}

void UIGameOverSequence::OnGameRestartRequest() {
    GameManager* hub = ui_.Hub();
    // A restart before the window is up cancels its display, whose mask fade would replace the fade
    // that ends in the restart.
    ui_.StopRoutine("DisplayScore");
    if (hub && ui_.activeMenu != MenuType::gameOver) hub->showGameOver = false;
    if (ui_.activeMenu == MenuType::gameOver) {
        CloseGameOverWindow(true);
        if (hub) hub->gameOver = hub->showGameOver = false;
        ui_.DebugLog("UI: Restarting from game over");
    } else if (ui_.activeMenu == MenuType::pause) {
        ui_.DebugLog("UI: Restarting from pause");
        ui_.HidePauseWindow();
    }
    // Recorded before ShowRatePopup can change activeMenu, so it keeps the menu the restart came
    // from.
    ui_.lastMenu = ui_.activeMenu;
    SetShown(ui_.InGamePanel, false);
    if (ShouldAskToRateApp())
        ShowRatePopup();
    else if (hub)
        hub->gameOver = false;
    ui_.blackMask().FadeToFullBlack([this] {
        // If the prompt is up when the fade ends, the restart is left to CloseRatePopUp; otherwise
        // the game would restart behind the prompt.
        if (ui_.activeMenu != MenuType::incentive) SafeRestart();
    });
}

void UIGameOverSequence::SafeRestart() {
    if (GameManager* hub = ui_.Hub()) hub->CheckSafeRestart();
}

// A missing hub counts as 0 minutes played.
bool UIGameOverSequence::ShouldAskToRateApp() const {
    GameManager* hub = ui_.Hub();
    bool due = RatePromptDue(ui_.InTutorial() || ui_.MustPlayIntroTutorial(), hasRated, totalRatePopUps,
                             hub ? hub->TimePlayed : 0, lastRateTime, ui_.rateInterval);
    if (due) ui_.DebugLog("UI: Should display rate pop-up");
    return due;
}

void UIGameOverSequence::ShowRatePopup() {
    ui_.activeMenu = MenuType::incentive;
    // Time stands still under the prompt, so its slide has to run in real time through
    // SetUpdate(true).
    engine::Time::SetTimeScale(0.0f);
    ui_.ControlsLocked = true;
    if (engine::SceneObject* prompt = ui_.ratePopUpGO.Get()) {
        prompt->SetActive(true);
        engine::Tween::MoveY(prompt->transform, 0.0f, kSlide)
            .From(kRatePromptAway)
            .SetEase(engine::Ease::OutExpo)
            .SetUpdate(true);
    }
    // Counted and saved when shown, not when answered, so a prompt the player never answers still
    // uses up one of the allowed showings and restarts the interval.
    engine::PlayerPrefs::SetInt(SaveKey::TotalRatePopup, ++totalRatePopUps);
    GameManager* hub = ui_.Hub();
    lastRateTime = hub ? hub->TimePlayed : 0;
    engine::PlayerPrefs::SetInt(SaveKey::LastRateTime, lastRateTime);
}

void UIGameOverSequence::AcceptRatePopUp() {
    if (ui_.activeMenu != MenuType::incentive) return;
    engine::Url::Open(kStorePage);
    // Once this is saved, RatePromptDue stays false in later sessions too.
    hasRated = true;
    engine::PlayerPrefs::SetBool(SaveKey::HasRated, true);
    CloseRatePopUp();
}

void UIGameOverSequence::DeclineRatePopUp() {
    if (ui_.activeMenu != MenuType::incentive) return;
    // Declining only leaves the question open: the prompt can return after the interval, until the
    // limit of showings is reached.
    hasRated = false;
    engine::PlayerPrefs::SetBool(SaveKey::HasRated, false);
    CloseRatePopUp();
}

void UIGameOverSequence::CloseRatePopUp() {
    if (ui_.UILock) return;  // a second tap while the prompt leaves
    ui_.UILock = true;
    engine::Time::SetTimeScale(1.0f);
    if (GameManager* hub = ui_.Hub()) hub->gameOver = false;
    // Runs once the prompt has left: it frees the UI, resets the prompt for its next showing,
    // clears the mask and makes the restart that the fade skipped.
    auto closed = [this] {  // OnCustomRatePopupClosed
        ui_.UnlockUI();
        if (engine::SceneObject* p = ui_.ratePopUpGO.Get()) {
            p->SetActive(false);
            p->transform.SetPosition({0.0f, 0.0f, 0.0f});
        }
        ui_.ToggleBlackMask(false);
        SafeRestart();
    };
    engine::SceneObject* prompt = ui_.ratePopUpGO.Get();
    // With no prompt there is no slide to wait for, so the closing steps run at once; otherwise
    // the lock taken above would stay held.
    if (!prompt) {
        closed();
        return;
    }
    engine::Tween::MoveY(prompt->transform, kRatePromptAway, kSlide)
        .SetEase(engine::Ease::InOutExpo)
        .SetUpdate(true)
        .OnComplete(closed);
}
