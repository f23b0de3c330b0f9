#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/Widget.h"
#include "tovek/UI/FitInSafeArea.h"
#include "tovek/UI/SafeAreaLayout.h"

using namespace engine;
using Tovek::UI::FitInSafeArea;
using Tovek::UI::SafeAreaLayout;
using Tovek::UI::SafeAreaMargins;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A UI root of 1280 units with the safe zone under it, and a 600 x 900 window fitted to it.
class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        root = world.CreateObject("UI");
        root->AddComponent<UIRoot>();
        SceneObject* zone = world.CreateObject("SafeArea", &root->transform);
        sprite = zone->AddComponent<UISprite>();
        sprite->SetPivot(Pivot::BottomLeft);
        layout = zone->AddComponent<SafeAreaLayout>();
        layout->onSafeAreaChanged.Add([this](Rect z, SafeAreaMargins, SafeAreaMargins m) {
            ++zoneChanges;
            lastZone = z;
            lastMargins = m;
        });
        SafeAreaLayout::onResolutionChange.Add([this] { ++resolutionChanges; }, layout);
        SafeAreaLayout::onScreenOrientationChange.Add([this] { ++orientationChanges; }, layout);
        window = world.CreateObject("Window", &root->transform);
        window->SetActive(false);
        window->AddComponent<Widget>()->SetDimensions(600, 900);
        fit = window->AddComponent<FitInSafeArea>();
        fit->safeArea = layout;
    }
    void TearDown() override {
        Screen::SetSimulatedNotch(false);
        Screen::ClearSafeArea();
        Application::SetPlatform("Linux");
        Screen::SetSize(720, 1280);
    }
    void Frame() { world.Step(kFrame); }

    World world;
    SceneObject* root = nullptr;
    UISprite* sprite = nullptr;
    SafeAreaLayout* layout = nullptr;
    SceneObject* window = nullptr;
    FitInSafeArea* fit = nullptr;
    int zoneChanges = 0, resolutionChanges = 0, orientationChanges = 0;
    Rect lastZone;
    SafeAreaMargins lastMargins;
};

}  // namespace

// The zone is the declared safe area in UI units: k = 1280 / screen height units per pixel, from the
// centre of the screen; the margins are the insets in UI units (the right one also holds what rounding
// the UI width up adds, under one unit).
TEST_F(SafeAreaTest, TheZoneCoversTheSafeAreaWithAndWithoutASimulatedNotch) {
    struct Case {
        const char* name;
        int w, h;
        bool notch;
    } cases[] = {
        {"portrait, whole screen", 720, 1280, false},
        {"portrait, notch", 720, 1280, true},
        {"landscape, notch", 1280, 720, true},
        {"odd desktop window, notch", 701, 997, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        Screen::SetSimulatedNotch(c.notch);
        layout->ApplySafeArea();
        const ScreenInsets in = c.notch ? Screen::SimulatedNotchInsets(c.w, c.h) : ScreenInsets{};
        if (c.notch) {
            EXPECT_GT(in.top + in.left, 0) << "a notch leaves something out";
        }
        const float k = 1280.0f / c.h;
        const float W = std::ceil(1280.0f / c.h * c.w);
        EXPECT_EQ(layout->GetUIWidth(), static_cast<int>(W));
        EXPECT_NEAR(lastZone.x, -W / 2 + k * in.left, 1e-3);
        EXPECT_NEAR(lastZone.y, -640 + k * in.bottom, 1e-3);
        EXPECT_NEAR(lastZone.height, k * (c.h - in.top - in.bottom), 1e-3);
        EXPECT_NEAR(lastMargins.top, k * in.top, 1e-3);
        EXPECT_NEAR(lastMargins.bottom, k * in.bottom, 1e-3);
        EXPECT_NEAR(lastMargins.left, k * in.left, 1e-3);
        EXPECT_GE(lastMargins.right, k * in.right - 1e-3);
        EXPECT_LT(lastMargins.right, k * in.right + 1.0f);
        const Vector3 p = sprite->transform().LocalPosition();
        EXPECT_NEAR(p.x, lastZone.x, 1e-3);
        EXPECT_NEAR(p.y, lastZone.y, 1e-3);
        EXPECT_EQ(sprite->width(), static_cast<int>(lastZone.width)) << "truncated toward zero";
        EXPECT_EQ(sprite->height(), static_cast<int>(lastZone.height));
    }
}

// On the desktop the safe area follows the window: a resize is a resolution change that re-applies the
// zone, and so is switching the simulated notch; a change far below a pixel is no change.
TEST_F(SafeAreaTest, DesktopResizesAndTheNotchReapplyTheZone) {
    Frame();
    ASSERT_EQ(zoneChanges, 1) << "applied when started";
    Screen::SetSize(1280, 720);
    Frame();
    EXPECT_EQ(resolutionChanges, 1);
    EXPECT_TRUE(SafeAreaLayout::isLandscape());
    EXPECT_EQ(zoneChanges, 2) << "the window's new shape is its new safe area";
    EXPECT_EQ(sprite->width(), static_cast<int>(1280.0f / 720 * 1280)) << "the whole window, truncated";
    EXPECT_EQ(orientationChanges, 0) << "the desktop reports no rotation";

    Screen::SetSimulatedNotch(true);
    Frame();
    EXPECT_EQ(resolutionChanges, 1);
    EXPECT_EQ(zoneChanges, 3);
    EXPECT_LT(sprite->width(), layout->GetUIWidth()) << "the landscape notch takes the sides";
    Frame();
    EXPECT_EQ(zoneChanges, 3) << "nothing changed since";

    const Rect now = Screen::safeArea();
    Screen::SetSafeArea(Rect(now.x + 5e-6f, now.y + 5e-6f, now.width + 5e-6f, now.height));
    Frame();
    EXPECT_EQ(zoneChanges, 3) << "a move of millionths of a pixel is no change";

    Screen::SetSize(1280, 0);  // a minimised window
    Frame();
    EXPECT_EQ(zoneChanges, 3) << "nothing is fitted into no height";
    EXPECT_EQ(layout->GetUIWidth(), 0);
    EXPECT_FALSE(std::isnan(sprite->transform().LocalPosition().x));
}

// A phone that turns reports its orientation, then its safe area moves: the zone and the windows
// fitted to it are laid out again.
TEST_F(SafeAreaTest, AnOrientationChangeLaysTheWindowsOutAgain) {
    Application::SetPlatform("Android");
    Screen::SetSafeArea(Rect(0, 60, 720, 1120));
    window->SetActive(true);
    Frame();
    const float portraitScale = window->transform.LocalScale().x;
    EXPECT_FLOAT_EQ(portraitScale, 1.0f) << "600 x 900 fits 720 x 1120";
    const int before = zoneChanges;

    Screen::SetSize(1280, 720);
    Screen::SetSafeArea(Rect(100, 30, 1080, 690));
    Frame();
    EXPECT_EQ(orientationChanges, 1);
    EXPECT_EQ(resolutionChanges, 0) << "phones report the rotation instead";
    EXPECT_TRUE(SafeAreaLayout::isLandscape());
    EXPECT_EQ(zoneChanges, before + 1);
    const float k = 1280.0f / 720.0f;
    EXPECT_NEAR(lastZone.height, 690 * k, 1e-3);
    // 1226.7 units tall: the 900-unit window still fits, but a narrower safe area squeezes it.
    Screen::SetSafeArea(Rect(100, 30, 300, 690));
    Frame();
    EXPECT_NEAR(window->transform.LocalScale().x, 300 * k / 600, 1e-4);
}

// A window takes the smaller of its two ratios and is never enlarged; one first shown after the zone
// was applied fits itself at once.
TEST_F(SafeAreaTest, AWindowShrinksToTheTighterRatioAndNeverGrows) {
    fit->xMargins = 20;  // 640 wide with its margins
    fit->yMargins = 50;  // 1000 tall
    struct Case {
        const char* name;
        Rect area;
        float scale;
    } cases[] = {
        {"larger zone", Rect(0, 0, 720, 1280), 1.0f},
        {"narrower only", Rect(0, 0, 320, 1280), 320.0f / 640},
        {"shorter only", Rect(0, 0, 720, 800), 800.0f / 1000},
        {"narrower and shorter, width tighter", Rect(0, 0, 480, 900), 480.0f / 640},
        {"narrower and shorter, height tighter", Rect(0, 0, 600, 500), 500.0f / 1000},
    };
    Frame();
    window->SetActive(true);
    EXPECT_FLOAT_EQ(window->transform.LocalScale().x, 1.0f) << "fitted on first show";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSafeArea(c.area);
        Frame();
        const Vector3 s = window->transform.LocalScale();
        EXPECT_NEAR(s.x, c.scale, 1e-5);
        EXPECT_FLOAT_EQ(s.y, s.x);
        EXPECT_FLOAT_EQ(s.z, s.x);
    }
    EXPECT_FLOAT_EQ(fit->widgetInitialBounds.x, 640.0f) << "measured once, at the scene size";
}
