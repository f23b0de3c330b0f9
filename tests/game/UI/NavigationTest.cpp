#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UISprite.h"
#include "engine/tween/Tweens.h"

namespace {
using Menu = UserInterfaceController::MenuType;
// Operations as plain functions: a table of member pointers into a class with several bases trips the
// undefined-behaviour checker.
using Op = void (*)(UserInterfaceController&);
#define OP(method) [](UserInterfaceController& c) { c.method(); }

constexpr uint32_t Bit(Menu m) {
    return UserInterfaceController::Bit(m);
}

struct Operation {
    const char* name;
    Op op;
    uint32_t allowedFrom;
    Menu enters;  // with lastMenu main when it closes a window
};

// Each window operation with the windows it may be called from.
const Operation kOperations[] = {
    {"ShowPause", OP(ShowPause), 0x182, Menu::pause},
    {"DisplayOptions", OP(DisplayOptions), 0x205, Menu::options},
    {"DisplayShop", OP(DisplayShop), 0x57, Menu::shop},
    {"ShowAbilities", OP(ShowAbilities), 0x91, Menu::abilities},
    {"ShowJellyfishes", OP(ShowJellyfishes), Bit(Menu::main), Menu::jellyfishes},
    {"ShowEncyclopedia", OP(ShowEncyclopedia), Bit(Menu::main), Menu::encyclopedia},
    {"ShowDonationWindow", OP(ShowDonationWindow), Bit(Menu::main), Menu::donation},
    {"ClosePause", OP(ClosePause), Bit(Menu::pause), Menu::inGame},
    {"CloseOptions", OP(CloseOptions), Bit(Menu::options), Menu::main},
    {"CloseShop", OP(CloseShop), Bit(Menu::shop), Menu::main},
    {"CloseAbilities", OP(CloseAbilities), Bit(Menu::abilities), Menu::main},
    {"CloseJellyfishes", OP(CloseJellyfishes), Bit(Menu::jellyfishes), Menu::main},
    {"CloseEncyclopedia", OP(CloseEncyclopedia), Bit(Menu::encyclopedia), Menu::main},
    {"CloseDonationWindow", OP(CloseDonationWindow), Bit(Menu::donation), Menu::main},
    {"ShowInGamePanel", OP(ShowInGamePanel), 0x85, Menu::inGame},
};
constexpr int kMenus = 15;
}  // namespace

// Every operation from every window: accepted ones move to their window and keep where they came from,
// refused ones change nothing; held, the lock refuses every operation but the in-game panel's.
TEST_F(WindowsTest, EveryOperationFromEveryWindow) {
    OnMainMenu();
    for (const Operation& op : kOperations) {
        for (int m = 0; m < kMenus; ++m) {
            Menu from = static_cast<Menu>(m);
            SCOPED_TRACE(std::string(op.name) + " from " + UserInterfaceController::MenuName(from));
            bool allowed = (op.allowedFrom & Bit(from)) != 0;

            Force(from);
            op.op(*ui);
            EXPECT_EQ(ui->activeMenu, allowed ? op.enters : from);
            if (allowed) {
                EXPECT_EQ(ui->lastMenu, op.enters == Menu::main ? Menu::main : from);
            }

            Force(from);
            ui->UILock = true;
            op.op(*ui);
            bool ignoresLock = std::string(op.name) == "ShowInGamePanel";
            EXPECT_EQ(ui->activeMenu, allowed && ignoresLock ? op.enters : from) << "while the lock is held";
        }
    }
}

TEST_F(WindowsTest, TheInGamePanelFromTheOptionsOnlyInTheIntroTutorial) {
    OnMainMenu();
    for (bool tutorialPending : {false, true}) {
        Force(Menu::options, Menu::main);
        tutorial->MustPlayIntroTutorial = tutorialPending;
        ui->ShowInGamePanel();
        EXPECT_EQ(ui->activeMenu, tutorialPending ? Menu::inGame : Menu::options) << tutorialPending;
    }
}

// Opening takes the lock, so a second window button pressed during the slide is ignored; the end of
// the slide releases it, also when the slide never completes because every tween was cleared.
TEST_F(WindowsTest, TheSlideLockRefusesASecondWindowAndAlwaysEnds) {
    struct Case {
        const char* name;
        bool clearAll;
    } cases[] = {{"the slide completes", false}, {"a clear-all drops the slide", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMainMenu();
        ui->DisplayOptions();
        ASSERT_TRUE(ui->UILock);
        ui->DisplayShop();
        EXPECT_EQ(ui->activeMenu, Menu::options) << "the second button within the slide is ignored";
        if (c.clearAll) engine::Tweens::Get().KillAll();
        Frames(2);
        if (!c.clearAll) {
            EXPECT_TRUE(ui->UILock) << "still sliding";
            Seconds(0.6f);
        }
        EXPECT_FALSE(ui->UILock);
        ui->CloseOptions();
        EXPECT_EQ(ui->activeMenu, Menu::main);
        EXPECT_EQ(ui->lastMenu, Menu::main);
        Seconds(1.5f);
    }
}

// The way back from a window follows where it was opened from.
TEST_F(WindowsTest, ClosingReturnsWhereTheWindowWasOpenedFrom) {
    struct Case {
        const char* name;
        bool liveRun;
        bool gameOver;
        std::vector<Op> path;
        Menu endsIn;
        bool paused;
    } cases[] = {
        {"options from the pause window go back to it",
         true,
         false,
         {OP(ShowPause), OP(DisplayOptions), OP(CloseOptions)},
         Menu::pause,
         true},
        {"the shop from the pause window goes back to it",
         true,
         false,
         {OP(ShowPause), OP(DisplayShop), OP(CloseShop)},
         Menu::pause,
         true},
        {"the shop from the run goes back to the run",
         true,
         false,
         {OP(DisplayShop), OP(CloseShop)},
         Menu::inGame,
         false},
        // Pause, shop, abilities: the run waits behind them, paused.
        {"abilities reached through pause and shop go back to the pause window",
         true,
         false,
         {OP(ShowPause), OP(DisplayShop), OP(ShowAbilities), OP(CloseAbilities)},
         Menu::pause,
         true},
        {"abilities from the shop after a game over go back to the game over",
         false,
         true,
         {OP(DisplayShop), OP(ShowAbilities), OP(CloseAbilities)},
         Menu::gameOver,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMainMenu();
        Force(c.gameOver ? Menu::gameOver : Menu::inGame, Menu::main);
        hub->playing = c.liveRun;
        hub->gameOver = c.gameOver;
        if (c.gameOver) hub->PauseGame();
        for (Op op : c.path) {
            op(*ui);
            Seconds(0.8f);
            ASSERT_FALSE(ui->UILock);
        }
        EXPECT_EQ(ui->activeMenu, c.endsIn);
        EXPECT_EQ(hub->gamePaused, c.paused);
        EXPECT_EQ(ui->ControlsLocked, c.paused);
        hub->gameOver = false;
        hub->playing = false;
        Force(Menu::main);
    }
}

// A window opened over another does not fade the mask again, nor does a second fade-off.
TEST_F(WindowsTest, TheBlackMaskFadesOnceOverStackedWindows) {
    OnMainMenu();
    engine::UISprite* mask = ui->blackMaskSprite.Get();
    ui->ToggleBlackMask(true);
    Frames(6);
    float rising = mask->alpha();
    EXPECT_GT(rising, 0.1f);
    ui->ToggleBlackMask(true);  // already on its way: not started again from clear
    Frames(1);
    EXPECT_GE(mask->alpha(), rising);
    Seconds(0.6f);
    EXPECT_NEAR(mask->alpha(), 0.8f, 0.01f);
    ui->ToggleBlackMask(false);
    Seconds(0.6f);
    EXPECT_NEAR(mask->alpha(), 0.0f, 0.01f);
    EXPECT_FALSE(mask->gameObject().activeSelf()) << "hidden once clear";
    ui->ToggleBlackMask(false);
    EXPECT_FALSE(mask->gameObject().activeSelf()) << "a clear mask is not faded off again";
}

// The replay from the options resets the run once: the restart request and the replay each fade to
// black, and only one of them asks for the safe restart.
TEST_F(WindowsTest, PlayingTheTutorialAgainResetsTheRunOnce) {
    OnMainMenu();
    int resets = 0;
    hub->OnGameReset.Add([&] { ++resets; });
    ui->DisplayOptions();
    Seconds(0.7f);
    ui->PlayTutorialAgain();
    Seconds(3.0f);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(tutorial->MustPlayIntroTutorial);
    EXPECT_FALSE(Shown(ui->MainMenu)) << "the intro tutorial has no main menu";
}

// After a game over the game-over window slides in over the paused game; its replay fades to black and
// the hub's reset brings the main menu back.
TEST_F(WindowsTest, AGameOverShowsItsWindowAndReplayLeadsBackToTheMainMenu) {
    OnMainMenu();
    hub->OnNewGame.Raise();
    ASSERT_EQ(ui->activeMenu, Menu::inGame);
    EXPECT_TRUE(Shown(ui->InGamePanel));
    hub->GameOver();
    Seconds(3.0f);
    EXPECT_TRUE(hub->gameOver) << "the run stays over until the player replays";
    EXPECT_EQ(ui->activeMenu, Menu::gameOver);
    EXPECT_TRUE(hub->gamePaused);
    EXPECT_FALSE(ui->UILock) << "the slide in released the lock";
    hub->Restart();
    Seconds(1.5f);
    EXPECT_FALSE(hub->gameOver);
    EXPECT_FALSE(hub->showGameOver);
    EXPECT_EQ(ui->activeMenu, Menu::main);
    EXPECT_TRUE(Shown(ui->MainMenu));
    EXPECT_FALSE(Shown(ui->InGamePanel));
}

// A restart asked for while the game-over display is still coming up cancels it and resets the run once.
TEST_F(WindowsTest, ARestartBeforeTheWindowIsUpResetsOnce) {
    OnMainMenu();
    hub->OnNewGame.Raise();
    int resets = 0;
    hub->OnGameReset.Add([&] { ++resets; });
    hub->GameOver();
    hub->Restart();
    Seconds(3.0f);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(ui->activeMenu, Menu::main);
    EXPECT_FALSE(hub->showGameOver) << "the next run's score would not count";
}
