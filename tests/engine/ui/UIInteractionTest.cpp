/*
 * Drives the UI through hit tests, pointer events and injected input, and checks which widget
 * answers and what its component does. Each test builds its own UIScene, places widgets in UI
 * units around the screen centre and converts those positions with UIScene::Pixel or by hand. A
 * press on a component captures the pointer, so later moves and the release belong to it wherever
 * they land. Touches the UI does not take are left to the gestures, which the input test checks
 * from end to end.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"

using namespace engine;
using uitest::UIScene;

namespace {
// Make leaves raycastTarget off, so a widget without a button or the like needs it set to be hit.
// The widget reaches 100 units each way from pos.
Widget* Target(UIScene& s, const char* name, SceneObject* parent, Vector2 pos, int depth) {
    Widget* w = s.Make(name, parent, 200, 200, pos, depth);
    w->raycastTarget = true;
    return w;
}
}  // namespace

TEST(UIHitTest, TopmostByDepthSkippingHiddenWidgets) {
    UIScene s;
    // At y 0 low covers x -100..100 and high -50..150, so x 60 lies in both and x -90 in low
    // alone. The widgets at depths 10, 20 and 30 cover these points too and must be passed over,
    // each for its own reason: disabled, inactive parent, no touches.
    Widget* low = Target(s, "low", nullptr, {0, 0}, 1);
    Widget* high = Target(s, "high", nullptr, {50, 0}, 5);
    Widget* disabled = Target(s, "disabled", nullptr, {0, 0}, 10);
    disabled->SetEnabled(false);
    SceneObject* hiddenParent = s.world.CreateObject("hidden", &s.rootObject->transform);
    Target(s, "underHidden", hiddenParent, {0, 0}, 20);
    hiddenParent->SetActive(false);
    s.Make("decoration", nullptr, 400, 400, {0, 0}, 30);  // takes no touches
    Widget* invisible = Target(s, "invisible", nullptr, {-300, 500}, 0);
    invisible->SetAlpha(0.0f);

    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(60, 0)), high) << "overlap: the higher depth wins";
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(-90, 0)), low) << "only the lower one is there";
    // The decoration reaches up to y 200, so finding nothing here also shows that a widget without
    // raycastTarget does not block.
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(0, 150)), nullptr) << "above both";
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(-300, 500)), invisible)
        << "a transparent touch area still takes touches";

    disabled->SetEnabled(true);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(60, 0)), disabled);
    hiddenParent->SetActive(true);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(60, 0))->name(), "underHidden");

    // Equal depths: the later one in the tree is drawn on top and hit first.
    disabled->SetDepth(20);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(60, 0))->name(), "underHidden");
}

TEST(UIHitTest, PanelsOrderBeforeWidgetsAndClipTouches) {
    UIScene s;
    Widget* top = Target(s, "widgetDepth100", nullptr, {0, 0}, 100);
    SceneObject* panelObj = s.world.CreateObject("panel", &s.rootObject->transform);
    UIPanel* panel = panelObj->AddComponent<UIPanel>();
    // Panel depth is compared before widget depth, which lets inPanel win with 0 against 100. The
    // clip region keeps x and y from -50 to 50, so at x 80 inPanel is cut although its own size
    // reaches 100, and the touch falls through to top.
    panel->depth = 2;
    panel->clipping = UIClipping::Clip;
    panel->clipSize = {100, 100};
    Widget* inPanel = Target(s, "inPanel", panelObj, {0, 0}, 0);

    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(10, 10)), inPanel) << "a deeper panel draws over any widget depth";
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(80, 0)), top)
        << "outside the clip region the panel's widget is cut";
    panel->depth = -1;
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(10, 10)), top);
}

TEST(UIHitTest, FollowsScaleRotationAndPivot) {
    UIScene s;
    Widget* w = Target(s, "w", nullptr, {100, 100}, 0);
    w->SetDimensions(200, 100);
    w->SetPivot(Pivot::BottomLeft);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(290, 190)), w);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(90, 150)), nullptr);
    // Scaling works from the pivot, here the bottom left corner at (100, 100): x 100..300 shrinks
    // to 100..200 and y 100..200 to 100..150.
    w->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(290, 190)), nullptr);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(190, 140)), w);
    w->transform().SetLocalScale({1, 1, 1});
    w->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // now spans x 0..100, y 100..300
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(50, 250)), w);
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(250, 150)), nullptr);
    // A zero scale cannot be inverted to bring the point into the widget's space, so it needs a
    // rule of its own. The tested point is the pivot, where the collapsed widget still lies.
    w->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(100, 100)), nullptr) << "a widget scaled to nothing is never hit";
}

TEST(UIButtonTest, ClicksOnReleaseOverTheButtonWithTheTouchId) {
    UIScene s;
    Widget* w = s.Make("button", nullptr, 200, 80);
    auto* button = w->gameObject().AddComponent<UIButton>();
    // It lies over the button's middle at a higher depth, and both taps below land on it, so they
    // must pass through to the button.
    Widget* label = s.Make("label", &w->gameObject(), 100, 40, {}, 1);  // no touches of its own
    (void)label;
    std::vector<int> touches;
    button->onClick.Add([&](UIButton& sender) {
        EXPECT_EQ(&sender, button);
        touches.push_back(UISystem::CurrentTouchId());
    });

    EXPECT_TRUE(s.Tap(-2, 0, 0));
    EXPECT_TRUE(s.Tap(3, 10, 10));
    EXPECT_EQ(touches, (std::vector<int>{-2, 3}));
    // A button whose own object has no widget answers through the widgets under it.
    SceneObject* bare = s.world.CreateObject("bare", &s.rootObject->transform);
    bare->transform.SetLocalPosition({0, 400, 0});
    auto* bareButton = bare->AddComponent<UIButton>();
    s.Make("art", bare, 100, 100);
    int bareClicks = 0;
    bareButton->onClick.Add([&](UIButton&) { ++bareClicks; });
    EXPECT_TRUE(s.Tap(0, 30, 420));
    EXPECT_EQ(bareClicks, 1);

    // Released elsewhere: no click, but the UI still owned the touch.
    EXPECT_TRUE(s.ui.PointerDown(-1, UIScene::Pixel(0, 0)));
    // Capture is why the release at (300, 300), far off the button, still returns true while the
    // click count stays at 2.
    EXPECT_TRUE(s.ui.IsPointerCaptured(-1));
    EXPECT_TRUE(s.ui.PointerUp(-1, UIScene::Pixel(300, 300)));
    EXPECT_EQ(touches.size(), 2u);
    // A touch that misses the UI is left to the gestures.
    EXPECT_FALSE(s.ui.PointerDown(0, UIScene::Pixel(300, 300)));
    EXPECT_FALSE(s.ui.PointerUp(0, UIScene::Pixel(300, 300)));

    button->SetInteractable(false);
    s.Tap(-1, 0, 0);
    EXPECT_EQ(touches.size(), 2u);
}

TEST(UIButtonTest, PressAndHoverTintTheTargetAndComeBack) {
    UIScene s;
    Widget* w = s.Make("button", nullptr, 200, 80);
    w->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    auto* button = w->gameObject().AddComponent<UIButton>();
    // With no fade time the tint is applied within the pointer call, so the colours can be
    // compared without running a frame.
    button->duration = 0.0f;
    s.ui.PointerDown(0, UIScene::Pixel(0, 0));
    EXPECT_EQ(w->color(), button->pressed.WithAlpha(0.5f)) << "the widget's alpha is left alone";
    s.ui.PointerUp(0, UIScene::Pixel(0, 0));
    EXPECT_EQ(w->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    s.ui.PointerMove(-1, UIScene::Pixel(0, 0));
    EXPECT_EQ(w->color(), button->hover.WithAlpha(0.5f));
    s.ui.PointerMove(-1, UIScene::Pixel(300, 0));
    EXPECT_EQ(w->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));

    button->duration = 0.2f;  // fades in real time, so it runs while the game is paused
    // A fade driven by scaled time would never leave its start colour here. The 15 frames must add
    // up to at least 0.2 s of real time.
    s.world.time.timeScale = 0.0f;
    s.ui.PointerDown(0, UIScene::Pixel(0, 0));
    for (int i = 0; i < 15; ++i) s.Frame();
    EXPECT_EQ(w->color(), button->pressed.WithAlpha(0.5f));
}

TEST(UIButtonTest, AClickThatDestroysItsOwnButtonIsSafe) {
    UIScene s;
    Widget* w = s.Make("button", nullptr, 200, 80);
    auto* button = w->gameObject().AddComponent<UIButton>();
    SceneObject* obj = &w->gameObject();
    int first = 0, second = 0;
    button->onClick.Add([&](UIButton&) {
        ++first;
        s.world.DestroyImmediate(obj);
    });
    button->onClick.Add([&](UIButton&) { ++second; });
    Ref<SceneObject> ref(obj);

    EXPECT_TRUE(s.ui.PointerDown(-1, UIScene::Pixel(0, 0)));
    // The click destroys the button in the middle of its own callback list. The list must stop
    // there, the touch must still count as taken, and w and button may not be used afterwards.
    EXPECT_TRUE(s.ui.PointerUp(-1, UIScene::Pixel(0, 0)));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "callbacks after the destruction would get a dangling sender";
    EXPECT_FALSE(ref);
    s.Frame();
    EXPECT_FALSE(s.Tap(-1, 0, 0)) << "nothing is left to hit";

    // Deferred destruction keeps the button alive to the end of the frame.
    Widget* w2 = s.Make("button2", nullptr, 200, 80);
    auto* b2 = w2->gameObject().AddComponent<UIButton>();
    int calls = 0;
    b2->onClick.Add([&](UIButton& b) {
        ++calls;
        s.world.Destroy(&b.gameObject());
    });
    b2->onClick.Add([&](UIButton&) { ++calls; });
    s.Tap(-1, 0, 0);
    EXPECT_EQ(calls, 2);
    s.Frame();
    EXPECT_FALSE(s.Tap(-1, 0, 0));
}

TEST(UISliderTest, PressAndDragSetTheValueAndNotifyWithTheSender) {
    UIScene s;
    Widget* track = s.Make("slider", nullptr, 400, 40);
    auto* fill = s.Make<UISprite>("fill", &track->gameObject(), 400, 40, {}, 1);
    fill->SetType(UISpriteType::Filled);
    fill->SetFillDirection(UIFillDirection::Horizontal);
    SceneObject* thumb = s.world.CreateObject("thumb", &track->transform());
    auto* slider = track->gameObject().AddComponent<UISlider>();
    slider->foregroundWidget = fill;
    slider->thumb = thumb;
    std::vector<float> seen;
    slider->onChange.Add([&](UISlider& sender) {
        EXPECT_EQ(&sender, slider);
        seen.push_back(sender.value());
    });

    // The track runs from x -200 to 200, so a press at -100 gives (-100 + 200) / 400 = 0.25. The
    // thumb lands at -200 + 0.25 * 400 = -100.
    s.ui.PointerDown(0, UIScene::Pixel(-100, 0));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(thumb->transform.LocalPosition().x, -100.0f);
    s.ui.PointerMove(0, UIScene::Pixel(0, 30));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Unclamped, x 900 would give 2.75. The release at the same spot changes nothing, so it adds
    // no fourth entry to seen.
    s.ui.PointerMove(0, UIScene::Pixel(900, 30));  // past the end, even off the track
    s.ui.PointerUp(0, UIScene::Pixel(900, 30));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1.0f}));

    slider->SetValue(1.0f);
    slider->SetValue(0.3f, false);
    EXPECT_EQ(seen.size(), 3u) << "no notice for an unchanged value or a silent set";
    slider->numberOfSteps = 5;
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25. The stored value is already
    // 0.3, so an early return on an equal request, before snapping, would leave it there.
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // NaN differs from every value, so a plain change check would let it in; the old value has to
    // stay.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    // A plain widget as foreground is sized instead.
    Widget* bar = s.Make("bar", &track->gameObject(), 400, 40);
    slider->foregroundWidget = bar;
    slider->numberOfSteps = 0;
    slider->SetValue(0.5f);
    EXPECT_EQ(bar->width(), 200);
}

TEST(UIToggleTest, GroupsAreExclusive) {
    UIScene s;
    UIToggle* toggles[3];
    int changes = 0;
    for (int i = 0; i < 3; ++i) {
        Widget* w = s.Make("toggle", nullptr, 100, 100, {i * 150.0f - 150.0f, 0});
        toggles[i] = w->gameObject().AddComponent<UIToggle>();
        toggles[i]->group = 1;
        toggles[i]->onChange.Add([&](UIToggle&) { ++changes; });
    }
    s.Tap(0, -150, 0);
    EXPECT_TRUE(toggles[0]->value());
    s.Tap(0, 150, 0);
    EXPECT_FALSE(toggles[0]->value());
    EXPECT_TRUE(toggles[2]->value());
    s.Tap(0, 150, 0);
    EXPECT_TRUE(toggles[2]->value()) << "the one that is on stays on";
    // The first tap turns toggle 0 on (1 change), the second turns 2 on and 0 off (3), the third
    // changes nothing. A toggle switched off by its group notifies too.
    EXPECT_EQ(changes, 3);
}

TEST(UIInputTest, TheUITakesPointerEventsBeforeTheGestures) {
    UIScene s;
    Input& input = s.world.System<Input>();
    input.SetScreenSize(720, 1280);
    Widget* w = s.Make("button", nullptr, 200, 100, {0, 300});
    auto* button = w->gameObject().AddComponent<UIButton>();
    int clicks = 0, taps = 0;
    button->onClick.Add([&](UIButton&) { ++clicks; });
    input.OnTap([&](const TapGesture&) { ++taps; });
    // Bottom-left origin: UI (0, 300) is pixel (360, 940) from the bottom.
    auto tap = [&](Vector2 p) {
        // Down and up arrive in separate frames. The wait afterwards keeps the second tap from
        // pairing with the first and lets a tap reported late arrive before the counts are read.
        input.InjectPointer(0, PointerPhase::Down, p);
        s.Frame();
        input.InjectPointer(0, PointerPhase::Up, p);
        for (int i = 0; i < 40; ++i) s.Frame();  // past the double-tap window
    };
    tap({360, 940});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 0) << "the button's tap is not a gesture";
    tap({360, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
}

// Roots stack by their sorting order, whatever order they were enabled in; equal orders keep that order.
TEST(UIHitTest, RootsStackBySortingOrder) {
    UIScene s;
    Widget* first = Target(s, "first", nullptr, {0, 0}, 50);
    SceneObject* otherRoot = s.world.CreateObject("Second Root");
    otherRoot->AddComponent<UIRoot>();
    // Depth 0 against 50: the roots are ordered first, and widget depths do not count across them.
    Widget* second = s.Make("second", otherRoot, 200, 200, {0, 0}, 0);
    second->raycastTarget = true;
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(0, 0)), second) << "equal orders: the root enabled later is on top";
    s.root->sortingOrder = 10;
    EXPECT_EQ(s.ui.HitTest(UIScene::Pixel(0, 0)), first)
        << "a higher order wins over enabling order and depth";
}
