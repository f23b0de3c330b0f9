/*
 * Drives the star button, star labels, options sliders, balance label and advert buttons in the
 * windows fixture, and checks what they show, store and report. The star balance is the state they
 * share: tests seed it through the "Stars" preference and read it back through Wallet::Stars().
 * Tests that need the main menu call OnMainMenu() first, and those that need a run raise OnNewGame
 * after it. Seconds() and Frames() then step time to a point before or after an animation, reload
 * or periodic check ends, so the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WindowsFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Buttons/VideoAdButton.h"
#include "game/UI/Buttons/WatchVideoAdButton.h"
#include "game/UI/Misc/BalanceLabel.h"

using Menu = UserInterfaceController::MenuType;

TEST_F(WindowsTest, StarLabelsShowThreeDigitsAndCountUpInTheShop) {
    OnMainMenu();
    engine::PlayerPrefs::SetInt("Stars", 5);
    ui->RefreshStarsLabels();
    EXPECT_EQ(ui->starButton->starsLbl->text(), "005");
    EXPECT_EQ(ui->abilitiesStarsLbl->text(), "005");
    ui->RefreshShop();
    EXPECT_EQ(ui->shopStarsLbl->text(), "005");

    // In the open shop the label counts from the balance noted before the purchase.
    ui->DisplayShop();
    Seconds(0.6f);
    // Forces a count from 1 to 5, so the reading after 0.25 s can fall strictly between them; the
    // later 0.35 s brings the total to 0.6 s, when the count must have ended.
    ui->Ombrel_Instance->LastBalance = 1.0f;
    ui->RefreshStarsLabels();
    Seconds(0.25f);
    std::string midway = ui->shopStarsLbl->text();
    // Comparing as text gives numeric order here because the labels are padded to three digits.
    EXPECT_TRUE(midway > "001" && midway < "005") << "counting: " << midway;
    Seconds(0.35f);
    EXPECT_EQ(ui->shopStarsLbl->text(), "005");
}

TEST_F(WindowsTest, TheOptionsSlidersReachTheAudioAndThePreferences) {
    OnMainMenu();
    std::vector<std::string> events;
    // The listener captures the local vector by reference, so it has to be removed before this
    // test returns.
    AnalyticsToolkit::SetListener(
        [&](std::string_view name, const AnalyticsToolkit::Params&) { events.emplace_back(name); });
    struct Step {
        float value;
        std::vector<std::string> sent;
    } steps[] = {
        {0.2f, {}}, {0.01f, {"musicMuted"}}, {0.0f, {}}, {0.05f, {"musicUnmuted"}}, {0.6f, {}},
    };
    // The steps depend on their order, since an event marks a crossing and not a level: 0.2 to
    // 0.01 sends musicMuted, 0.01 to 0 sends nothing because the music already counts as muted,
    // and 0.05 sends musicUnmuted.
    for (const Step& s : steps) {
        events.clear();
        ui->musicSlider->SetValue(s.value);
        EXPECT_EQ(events, s.sent) << s.value;
        // The fallback of -1 lies outside the slider values used, so a preference that was never
        // written fails the check.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume", -1.0f), s.value);
        EXPECT_FLOAT_EQ(engine::AudioSystem::Get().CategoryVolume("Music"), s.value);
    }
    ui->sfxSlider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SfxVolume", -1.0f), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Get().CategoryVolume("SFX"), 0.3f);
    AnalyticsToolkit::SetListener(nullptr);
}

// A star use spends one star and reloads for 16 s of game time; during the reload, with no star, after
// a game over or in the tutorial before the star is allowed, nothing is spent.
TEST_F(WindowsTest, TheStarButtonSpendsOneStarAndReloads) {
    OnMainMenu();
    hub->OnNewGame.Raise();
    StarButton* button = ui->starButton.Get();
    std::vector<std::string> events;
    engine::PlayerPrefs::SetInt("Stars", 3);

    button->OnClick();
    EXPECT_EQ(Wallet::Stars(), 2);
    EXPECT_TRUE(button->timerActive);
    EXPECT_EQ(button->starsLbl->text(), "002");
    button->OnClick();
    button->OnDoubleTap();
    EXPECT_EQ(Wallet::Stars(), 2) << "reloading";
    hub->PauseGame();
    // Longer than the whole reload, so a timer that ran on during the pause would let the next
    // double tap spend a star.
    Seconds(20.0f);
    hub->ResumeGame();
    button->OnDoubleTap();
    EXPECT_EQ(Wallet::Stars(), 2) << "the reload stands still while paused";
    Seconds(16.2f);
    EXPECT_FALSE(button->timerActive);
    button->OnDoubleTap();
    EXPECT_EQ(Wallet::Stars(), 1) << "reloaded";

    // Clears the reload started by the last double tap, so the refusal below can only come from
    // the tutorial flag.
    button->ResetTimer();
    tutorial->inTutorial = true;
    tutorial->tutorialCanUseStar = false;
    button->OnClick();
    EXPECT_EQ(Wallet::Stars(), 1) << "the tutorial has not allowed the star yet";
    tutorial->tutorialCanUseStar = true;
    button->OnClick();
    EXPECT_EQ(Wallet::Stars(), 0);
    EXPECT_TRUE(tutorial->didUseTutorialStar);
    button->ResetTimer();
    button->OnClick();
    EXPECT_EQ(ui->activeMenu, Menu::inGame) << "no shop from the tutorial";

    tutorial->inTutorial = false;
    // The double tap goes before the single tap because the latter changes the active menu, which
    // would hide a wrongly opened shop.
    button->OnDoubleTap();
    EXPECT_EQ(ui->activeMenu, Menu::inGame) << "a double tap never opens the shop";
    button->OnClick();
    EXPECT_EQ(ui->activeMenu, Menu::shop) << "a tap with no stars opens the shop";
}

TEST_F(WindowsTest, TheStarPulsesAtLowLightOnceItHasPoppedIn) {
    OnMainMenu();
    hub->OnNewGame.Raise();
    StarButton* button = ui->starButton.Get();
    engine::SceneObject* player = world->CreateObject("Player");
    Jelly* jelly = player->AddComponent<Jelly>();
    button->playerScript = jelly;
    Seconds(1.2f);
    ASSERT_TRUE(button->starAnimFinished);
    // The limit is inclusive: 35.0 pulses and 35.1 does not. Going from 35.0 to 35.1 also checks
    // that a pulse already running is switched off.
    struct Step {
        float energy;
        bool pulses;
    } steps[] = {{50.0f, false}, {35.0f, true}, {35.1f, false}, {10.0f, true}};
    for (const Step& s : steps) {
        jelly->curEnergy = s.energy;
        Frames(2);
        EXPECT_EQ(button->emphasise, s.pulses) << s.energy;
    }
}

TEST_F(WindowsTest, ACollectedStarChangesTheLabelWhenItLands) {
    OnMainMenu();
    hub->OnNewGame.Raise();
    Seconds(1.0f);
    // Writing the preference leaves the label as it was, so the old text can still be seen while
    // the star flies.
    engine::PlayerPrefs::SetInt("Stars", 7);
    ui->AddCollectedStar();
    Seconds(0.2f);
    EXPECT_TRUE(ui->collectedStar->gameObject().activeSelf());
    EXPECT_NE(ui->starButton->starsLbl->text(), "007") << "still flying";
    Seconds(0.2f);
    EXPECT_FALSE(ui->collectedStar->gameObject().activeSelf());
    EXPECT_EQ(ui->starButton->starsLbl->text(), "007");
}

// A balance label counts from the old to the new balance, halves to the even neighbour; a disabled
// one keeps no subscription.
TEST_F(WindowsTest, ABalanceLabelCountsFromTheOldToTheNewBalance) {
    engine::SceneObject* o = world->CreateObject("Balance");
    auto* text = o->AddComponent<engine::UILabel>();
    auto* balance = o->AddComponent<BalanceLabel>();
    Frames(1);
    // The two halves together pin the rounding: 2.5 gives 2, where rounding up would give 3, and
    // 3.5 gives 4, where truncating would give 3.
    balance->AnimateLabel(2.5f);
    EXPECT_EQ(text->text(), "2");
    balance->AnimateLabel(3.5f);
    EXPECT_EQ(text->text(), "4");
    Wallet::AddStars(10);
    Seconds(0.6f);
    EXPECT_EQ(text->text(), std::to_string(Wallet::Stars()));
    o->SetActive(false);
    // A marker no balance can produce, so any write by the disabled label would show.
    text->SetText("-");
    Wallet::AddStars(1);
    Seconds(0.6f);
    EXPECT_EQ(text->text(), "-");
}

// The reward-advert shells request nothing: an available button only notes the balance for the star
// labels; a full wallet, or the button that never checks, shows the unavailable display instead.
TEST_F(WindowsTest, RewardAdvertButtonsOnlyNoteTheBalanceWhileARewardFits) {
    struct Case {
        int balance;
        bool periodic;
        bool notesBalance;
    };
    // 997 and 998 sit on either side of the limit: the first still has room for the reward, the
    // second counts as full.
    for (Case c :
         {Case{5, true, true}, Case{997, true, true}, Case{998, true, false}, Case{5, false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "balance " << c.balance << (c.periodic ? " checking" : " not checking"));
        engine::PlayerPrefs::SetInt("Stars", c.balance);
        // None of the balances in the table is -1, so finding it afterwards proves that the click
        // noted nothing.
        ui->Ombrel_Instance->LastBalance = -1.0f;
        engine::SceneObject* o = world->CreateObject("AdButton");
        engine::SceneObject* available = world->CreateObject("Available");
        engine::SceneObject* unavailable = world->CreateObject("Unavailable");
        // Both displays start hidden, so the one found active must have been switched on by the
        // button.
        available->SetActive(false);
        unavailable->SetActive(false);
        if (c.periodic) {
            auto* b = o->AddComponent<VideoAdButton>();
            b->AdAvailableDisplay = available;
            b->AdUnavailableDisplay = unavailable;
            Seconds(0.6f);  // past one check
            b->OnClick();
        } else {
            auto* b = o->AddComponent<WatchVideoAdButton>();
            b->AdAvailableDisplay = available;
            b->AdUnavailableDisplay = unavailable;
            Frames(1);
            b->OnClick();
        }
        EXPECT_EQ(ui->Ombrel_Instance->LastBalance, c.notesBalance ? static_cast<float>(c.balance) : -1.0f);
        EXPECT_EQ(available->activeSelf(), c.notesBalance);
        EXPECT_EQ(unavailable->activeSelf(), !c.notesBalance);
        world->Destroy(o);
        world->Destroy(available);
        world->Destroy(unavailable);
        Frames(1);
    }
}
