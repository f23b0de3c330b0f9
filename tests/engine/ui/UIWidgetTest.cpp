/*
 * Covers the geometry of UI widgets: how the root scales a screen to UI units, how anchors place
 * and size widgets, and how the bounds of a subtree are gathered. Each test builds its own scene
 * of one pixel per unit and reads back sizes and local positions. Anchors take effect in a layout
 * pass, which comes with a world step or a forced refresh, so the tests run one before they read.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace engine;
using uitest::UIScene;

TEST(UIWidgetTest, RootMapsTheScreenHeightToItsActiveHeight) {
    UIScene s;
    struct Case {
        int w, h, active;
        int uiW, uiH;
        float ppu;
    };
    // The height is fixed at the active height and the width follows the aspect ratio, rounded up:
    // 480 * 1280 / 1066 = 576.4 gives 577, and 1280 * 1280 / 720 = 2275.6 gives 2276. Pixels per
    // unit is screen height over active height, so 1920 / 1280 = 1.5.
    const Case cases[] = {{720, 1280, 1280, 720, 1280, 1.0f},
                          {1080, 1920, 1280, 720, 1280, 1.5f},
                          {480, 1066, 1280, 577, 1280, 1066.0f / 1280.0f},
                          {1280, 720, 1280, 2276, 1280, 0.5625f}};
    for (const Case& c : cases) {
        s.root->activeHeight = c.active;
        s.root->SetScreenSize(c.w, c.h);
        EXPECT_EQ(s.root->GetUIWidth(), c.uiW) << c.w << "x" << c.h;
        EXPECT_EQ(s.root->GetUIHeight(), c.uiH);
        EXPECT_FLOAT_EQ(s.root->pixelsPerUnit(), c.ppu);
        Vector2 top = s.root->UIToScreen({0, c.active * 0.5f});
        EXPECT_NEAR(top.y, 0.0f, 1e-3f) << "half the active height is the top edge";
        Vector2 back = s.root->ScreenToUI(s.root->UIToScreen({123, -45}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, -45, 1e-3f);
    }
    // Two world units per screen height: a window at world y -3 is a screen and a half below the centre.
    s.root->SetScreenSize(720, 1280);
    SceneObject* win = s.world.CreateObject("window", &s.rootObject->transform);
    win->transform.SetPosition({0, -3, 0});
    // 1280 units over a screen of 2 world units make 640 units per world unit, and -3 * 640 =
    // -1920.
    EXPECT_NEAR(win->transform.LocalPosition().y, -1920.0f, 0.01f);
}

TEST(UIWidgetTest, AnchorsFollowTheScreenAndOtherWidgets) {
    UIScene s;
    Widget* full = s.Make("full", nullptr, 10, 10);
    // Offsets are left, bottom, right and top from the matching edges of the target. They replace
    // the 10 x 10 size: 720 - 20 = 700 by 1280 - 40 = 1240.
    full->SetAnchor(s.rootObject, 10, 20, -10, -20);
    Widget* box = s.Make("box", nullptr, 100, 50, {-100, 0});
    Widget* beside = s.Make("beside", nullptr, 40, 40);
    // With a left pivot the position is the widget's left edge, so the anchored edge can be read
    // directly from x.
    beside->SetPivot(Pivot::Left);
    // The relative value 1 is the target's right edge: -100 + 50 + 5 = -45.
    beside->leftAnchor = {&box->gameObject(), 1.0f, 5};
    Widget* under = s.Make("under", nullptr, 30, 30);
    under->topAnchor = {&box->gameObject(), 0.0f, -8};  // 8 below the box's bottom edge
    s.Frame();
    EXPECT_EQ(full->width(), 700);
    EXPECT_EQ(full->height(), 1240);
    EXPECT_EQ(full->transform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(beside->transform().LocalPosition().x, -45.0f);
    // The box's bottom edge is at -25, the gap is 8, and half of this widget's height of 30 brings
    // y to its centre.
    EXPECT_FLOAT_EQ(under->transform().LocalPosition().y, -25.0f - 8.0f - 15.0f);

    // The screen turns: anchored widgets follow at the next layout.
    Screen::SetSize(1280, 720);
    s.Frame();
    EXPECT_EQ(full->width(), s.root->GetUIWidth() - 20);
    box->transform().SetLocalPosition({200, 0, 0});
    // Moving the box does not move its follower by itself; without a frame, this call is what
    // applies the anchors. The box's right edge is now 250, plus 5.
    Widget::RefreshLayout(*s.rootObject);
    EXPECT_FLOAT_EQ(beside->transform().LocalPosition().x, 255.0f) << "a forced refresh applies at once";
    // The screen size is global and outlives this scene, so the portrait size is put back.
    Screen::SetSize(720, 1280);
}

TEST(UIWidgetTest, BoundsCoverWidgetsWithOrWithoutInactiveOnes) {
    UIScene s;
    SceneObject* group = s.world.CreateObject("group", &s.rootObject->transform);
    group->transform.SetLocalPosition({100, 100, 0});
    s.Make("a", group, 100, 40, {0, 0});
    Widget* b = s.Make("b", group, 20, 20, {200, 0});
    b->transform().SetLocalScale({2, 2, 1});
    Widget* hidden = s.Make("hidden", group, 10, 10, {-300, 0});
    hidden->gameObject().SetActive(false);
    Widget* off = s.Make("off", group, 10, 10, {0, 400});
    // Two ways of being out of sight are covered: an inactive object and a disabled widget. Both
    // are left out by default and both count when the last argument is true.
    off->SetEnabled(false);

    // The first transform gives the coordinate space, the second the subtree to measure. Widget b
    // is 20 wide at scale 2, so it reaches 200 + 20 = 220; a reaches -50 on the left.
    UIBounds local = Widget::CalculateRelativeBounds(group->transform, group->transform);
    EXPECT_FLOAT_EQ(local.min.x, -50);
    EXPECT_FLOAT_EQ(local.max.x, 220) << "the scaled widget counts at its scale";
    EXPECT_FLOAT_EQ(local.min.y, -20);
    EXPECT_FLOAT_EQ(local.max.y, 20);
    UIBounds all = Widget::CalculateRelativeBounds(group->transform, group->transform, true);
    // The hidden widget sets the left edge, -300 - 5, and the disabled one the top, 400 + 5.
    EXPECT_FLOAT_EQ(all.min.x, -305);
    EXPECT_FLOAT_EQ(all.max.y, 405);
    UIBounds fromRoot = Widget::CalculateRelativeBounds(s.rootObject->transform, group->transform);
    // Seen from the root, the same box is shifted by the group's own offset of 100.
    EXPECT_FLOAT_EQ(fromRoot.center().x, local.center().x + 100);
    SceneObject* empty = s.world.CreateObject("empty", &s.rootObject->transform);
    UIBounds none = Widget::CalculateRelativeBounds(empty->transform, empty->transform);
    // A subtree without widgets gives a box of zero size, so callers need no special case for it.
    EXPECT_EQ(none.size(), Vector3(0, 0, 0));
}
