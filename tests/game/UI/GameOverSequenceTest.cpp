#include <gtest/gtest.h>

#include <string>

#include "game/UI/Windows/UIGameOverSequence.h"

namespace {
const std::string kScoreText = "points, my best is";
const std::string kHighscoreText = "! A new best.";
}  // namespace

// The share text's word order follows the language it is written in; a new best reads the same in all.
TEST(GameOverShareText, FollowsTheActiveLanguage) {
    struct Case {
        AppLanguage language;
        int score, best;
        bool newBest;
        std::string expected;
    } cases[] = {
        {AppLanguage::English, 12, 40, false, "12 points, my best is 40! deeplume.game"},
        {AppLanguage::French, 0, 5, false, "0 points, my best is 5! deeplume.game"},
        {AppLanguage::German, 12, 40, false, "12! 40 points, my best is"},
        {AppLanguage::Chinese, 12, 40, false, "12! 40 points, my best is"},
        {AppLanguage::Japanese, 7, 9, false, "7! 9 points, my best is"},
        {AppLanguage::Korean, 12, 40, false, "12 points, my best is 40!"},
        {AppLanguage::Korean, 41, 40, true, "41! A new best."},
        {AppLanguage::English, 41, 40, true, "41! A new best."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            UIGameOverSequence::ShareText(c.language, c.score, c.best, c.newBest, kScoreText, kHighscoreText),
            c.expected)
            << static_cast<int>(c.language) << " " << c.score;
}

// The rate prompt comes after an hour of play, again an hour later, never a third time, never after an
// accept and never in the tutorial.
TEST(GameOverRatePrompt, DueByMinutesAndCounts) {
    struct Case {
        const char* name;
        bool tutorial, rated;
        int shown, minutes, last, interval;
        bool due;
    } cases[] = {
        {"a new player", false, false, 0, 10, 0, 60, false},
        {"the first hour played", false, false, 0, 60, 0, 60, true},
        {"one minute short of the second", false, false, 1, 119, 60, 60, false},
        {"the second hour", false, false, 1, 120, 60, 60, true},
        {"never a third", false, false, 2, 600, 120, 60, false},
        {"accepted once", false, true, 1, 600, 60, 60, false},
        {"in the tutorial", true, false, 0, 600, 0, 60, false},
        {"debug interval", false, false, 0, 2, 0, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            UIGameOverSequence::RatePromptDue(c.tutorial, c.rated, c.shown, c.minutes, c.last, c.interval),
            c.due)
            << c.name;
}
