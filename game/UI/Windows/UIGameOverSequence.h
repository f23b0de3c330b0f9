#pragma once
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/Services/Localization/AppLanguage.h"

class UserInterfaceController;

// The end of a run on the window controller: the game-over sequence (score posted and saved, the share
// text, the mask, the game-over window sliding in, the star count rolling up), the replay request with
// its fade and the rate prompt that may come before the restart.
class UIGameOverSequence {
public:
    static constexpr float kWindowFromAbove = 920.0f;
    static constexpr float kWindowFromBelow = -960.0f;
    static constexpr float kWindowOut = 1100.0f;
    static constexpr float kRatePromptAway = -3.0f;  // world Y
    // The death-screenshot view comes from a screen above while the game-over window leaves below.
    static constexpr float kScreenshotViewAway = 2.0f;  // world Y
    static constexpr int kWindowHeight = 780;
    static constexpr float kScreenshotControlY = -78.0f;
    static constexpr int kMaxRatePrompts = 2;
    // Shown after the score in the default share text; the store page of the rate prompt.
    static constexpr std::string_view kWebDomain = "deeplume.game";
    static constexpr std::string_view kStorePage = "market://details?id=game.deeplume";

    explicit UIGameOverSequence(UserInterfaceController& owner) : ui_(owner) {}

    // The text the share button sends. The word order follows the language the text is written in.
    static std::string ShareText(AppLanguage language, int score, int best, bool newBest,
                                 const std::string& scoreText, const std::string& highscoreText);
    // Whether the rate prompt is due: never in the intro tutorial, never after an accept, at most twice,
    // and only after `interval` more minutes of play than at the last prompt.
    static bool RatePromptDue(bool tutorial, bool hasRated, int shown, int minutesPlayed, int lastRateTime,
                              int interval);

    void OnGameOver();
    void OnGameRestartRequest();
    engine::Routine DisplayScore();
    engine::Routine AnimateScore();
    void ResizeGameOverWindow();
    void ShowGameOverWindow(bool animateDownward);
    void CloseGameOverWindow(bool upward);
    void HideGameOver(float to);

    // The death-screenshot view over the game-over window.
    void ShowScreenshotWindow();
    void CloseScreenshotWindow();

    bool ShouldAskToRateApp() const;
    void ShowRatePopup();
    void AcceptRatePopUp();
    void DeclineRatePopUp();

    // For --state and the tests.
    int scoreShown() const { return scoreShown_; }
    int bestShown() const { return bestShown_; }
    bool newHighscore() const { return newHighscore_; }
    int starsWon() const { return starsWon_; }
    float endGameStars = 0.0f;
    bool hasRated = false;
    int lastRateTime = 0;
    int totalRatePopUps = 0;

    void LoadRatePreferences();

private:
    // Whether it acted: only while the run is over, and never leaving the lock held when it does not.
    bool ToggleScreenshotWindow(bool activate);
    void SetStarLabel(float value);
    void AnimateStarLabel(float from, float to);
    void CloseRatePopUp();
    void SafeRestart();

    UserInterfaceController& ui_;
    engine::Tween gameOverStarsTween;
    int scoreShown_ = 0;
    int bestShown_ = 0;
    bool newHighscore_ = false;
    int starsWon_ = 0;
};
