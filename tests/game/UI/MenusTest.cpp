#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "tests/support/TestTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/services/GameServices.h"
#include "game/UI/Buttons/GenericButton.h"
#include "game/UI/TitleActivatorCodes/TitleActivatorCodesManager.h"
#include "game/UI/Tutorial/Tutorial.h"
#include "game/UI/Windows/MainMenu.h"

using Menu = UserInterfaceController::MenuType;

TEST_F(WindowsTest, TheMainMenuButtonsRiseOneAfterTheOther) {
    Seconds(2.5f);  // the main menu appears
    Frames(1);
    MainMenu* menu = ui->mainMenuScript.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->shopButton.button->activeSelf()) << "nothing before 1 s";
    Seconds(1.25f);
    EXPECT_TRUE(menu->shopButton.button->activeSelf());
    EXPECT_TRUE(menu->jellyfishButton.button->activeSelf());
    EXPECT_FALSE(menu->donationButton.button->activeSelf());
    Seconds(1.0f);
    EXPECT_TRUE(menu->donationButton.button->activeSelf());
}

// Opening a window while the buttons rise stops them where they are: no button keeps moving or appears
// over the window.
TEST_F(WindowsTest, AWindowOpenedWhileTheButtonsRiseStopsThem) {
    Seconds(2.5f);
    Frames(1);
    MainMenu* menu = ui->mainMenuScript.Get();
    Seconds(1.1f);  // the shop button has started to rise
    ui->UnlockUI();
    ui->DisplayOptions();
    ASSERT_EQ(ui->activeMenu, Menu::options);
    float shopY = menu->shopButton.button->transform.LocalPosition().y;
    Seconds(1.0f);
    EXPECT_FALSE(menu->jellyfishButton.button->activeSelf()) << "the next button is not raised";
    EXPECT_FLOAT_EQ(menu->shopButton.button->transform.LocalPosition().y, shopY) << "its rise was stopped";
    EXPECT_FALSE(ui->MainMenu->activeSelf()) << "the main menu closed";
}

TEST_F(WindowsTest, TitleCodesAreTheLastLettersTyped) {
    struct Case {
        const char* typed;
        bool signedIn;
        const char* left;  // what stays in the buffer
        int screensShown;
    } cases[] = {
        {"peele", false, "peele", 0},     {"peeled", false, "", 0},
        {"xyzpummeled", true, "", 1},   // only the last eight letters count
        {"pummeled", false, "", 0},     // signed out: only the buffer empties
        {"dpeeledpu", false, "pu", 0},  // letters before a code do not combine with those after it
        {"pummelepummeled", true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        engine::GameServices::Reset();
        if (c.signedIn) {
            engine::GameServices::SignInInteractively([](engine::GameServicesStatus) {});
            Frames(1);
            ASSERT_TRUE(engine::GameServices::IsSignedIn());
        }
        auto* codes = tree->GetComponentInChildren<TitleActivatorCodesManager>(true);
        ASSERT_NE(codes, nullptr);
        codes->currentInput.clear();
        size_t before = engine::GameServices::PendingAnswers();
        for (const char* p = c.typed; *p; ++p) codes->OnTitleLetterTap(std::string(1, *p));
        EXPECT_EQ(codes->currentInput, c.left);
        EXPECT_EQ(engine::GameServices::PendingAnswers() - before, static_cast<size_t>(c.screensShown))
            << "the saved-games screen answers once when asked";
    }
}

// A page view that stopped the game gives back the time scale it found, however it closes.
TEST_F(WindowsTest, ATutorialViewGivesBackTheTimeScaleItFound) {
    engine::SceneObject* view = world->CreateObject("HowToPlay");
    view->SetActive(false);
    std::vector<engine::SceneObject*> pages;
    auto* tutorialView = view->AddComponent<Tutorial>();
    for (int i = 0; i < 5; ++i) {
        pages.push_back(world->CreateObject("Page", &view->transform));
        tutorialView->pages.push_back(pages.back());
        tutorialView->navButtons.push_back(world->CreateObject("Nav", &view->transform));
    }
    engine::Time::SetTimeScale(0.5f);
    view->SetActive(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    tutorialView->GoToPage(2);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(pages[k]->activeSelf(), k == 2) << k;
        EXPECT_EQ(tutorialView->navButtons[k]->activeSelf(), k <= 2) << k;
    }
    tutorialView->GoToPage(4);
    tutorialView->ShowNext();
    EXPECT_EQ(tutorialView->curPage, 4) << "no page after the last";
    world->Destroy(view);  // closed by its parent going away
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    engine::Time::SetTimeScale(1.0f);
}

namespace {
// Counts the clicks relayed to it.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    static void Reflect(engine::TypeBuilder<ClickCounter>& t) { t.Message("Count", &ClickCounter::Count); }
};
}  // namespace
TEST_COMPONENTS(ClickCounter);

// A button whose click presses another relays only its own click; the inner one still punches.
TEST_F(WindowsTest, AButtonPressedByAnotherIsNotRelayed) {
    auto* counter = world->CreateObject("Counter")->AddComponent<ClickCounter>();
    auto* innerButton = world->CreateObject("Inner")->AddComponent<GenericButton>();
    auto* outerButton = world->CreateObject("Outer")->AddComponent<GenericButton>();
    innerButton->onClick.push_back({&counter->gameObject(), "", "Count"});
    outerButton->onClick.push_back({&counter->gameObject(), "", "Count"});
    outerButton->onClick.push_back({&innerButton->gameObject(), "", "OnClick"});
    Frames(1);
    outerButton->OnClick();
    EXPECT_EQ(counter->clicks, 1) << "only the outer click is relayed";
    EXPECT_EQ(GenericButton::current, nullptr);
    EXPECT_TRUE(innerButton->clickTween.IsActive()) << "the inner button still punches";
    innerButton->OnClick();
    EXPECT_EQ(counter->clicks, 2) << "pressed on its own, it relays";
}
