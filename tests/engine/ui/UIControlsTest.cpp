/*
 * Plays a user's touches on the popup list, the scroll view and the drag and drop controls, and
 * runs a scale tweener through frames. Each test lays out widgets in a UIScene, sends pointer
 * events at pixels converted from UI units, and then reads the control's state and what its event
 * handlers recorded. Movement over time, such as the scroll view's spring and the tweener,
 * advances only through calls to Frame.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDragDropContainer.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPopupList.h"
#include "engine/ui/UIScrollView.h"

using namespace engine;
using uitest::UIScene;

namespace {
// Takes the object's own origin through its root matrix into UI units and then into screen pixels.
// The result follows the object when it is moved or scrolled, so it must be asked for again after
// such a change.
Vector2 PixelOf(SceneObject& o) {
    Vector2 p = Widget::RootMatrixOf(o.transform).Apply({0, 0});
    return UIScene::Pixel(p.x, p.y);
}
}  // namespace

TEST(UIPopupListTest, PickingAnItemSetsTheValueAndNotifiesOnce) {
    UIScene s;
    Widget* w = s.Make("popup", nullptr, 300, 60, {0, 200});
    auto* label = s.Make<UILabel>("value", &w->gameObject(), 280, 50, {}, 1);
    auto* popup = w->gameObject().AddComponent<UIPopupList>();
    popup->textLabel = label;
    for (const char* lang : {"English", "French", "Russian"}) popup->AddItem(lang);
    std::vector<std::string> changes;
    popup->onChange.Add([&](UIPopupList& sender) {
        EXPECT_EQ(&sender, popup);
        changes.push_back(sender.value());
    });
    popup->SetValue("English");
    EXPECT_EQ(label->text(), "English");

    s.Tap(0, 0, 200);
    ASSERT_TRUE(popup->isOpen());
    ASSERT_EQ(popup->itemObjects().size(), 3u);
    // The item objects are read after the tap has opened the list, and the position is taken from
    // the item itself, so the test does not depend on how the list places its rows.
    Vector2 french = PixelOf(*popup->itemObjects()[1]);
    s.ui.PointerDown(0, french);
    s.ui.PointerUp(0, french);
    EXPECT_EQ(popup->value(), "French");
    EXPECT_EQ(label->text(), "French");
    EXPECT_FALSE(popup->isOpen());
    s.Frame();

    // A tap outside closes the list without a change; the list blocks what lies beneath.
    Widget* behind = s.Make("behind", nullptr, 720, 300, {0, -400});
    auto* behindButton = behind->gameObject().AddComponent<UIButton>();
    int behindClicks = 0;
    behindButton->onClick.Add([&](UIButton&) { ++behindClicks; });
    s.Tap(0, 0, 200);
    ASSERT_TRUE(popup->isOpen());
    // This point lies on the wide button below the popup. The tap is spent on closing the list, so
    // the button must not count a click.
    s.Tap(0, 0, -400);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(behindClicks, 0);
    s.Frame();

    // The value is French already, so this must not notify.
    popup->SetValue("French");
    popup->Clear();
    EXPECT_TRUE(popup->items().empty());
    s.Tap(0, 0, 200);
    EXPECT_FALSE(popup->isOpen()) << "no list without items";
    // Setting a new value from code and picking an item each notify once. Setting the same value
    // again and clearing the items add nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"English", "French"}));
}

TEST(UIScrollViewTest, DragsContentPastAButtonAndSpringsBackInside) {
    UIScene s;
    SceneObject* view = s.world.CreateObject("view", &s.rootObject->transform);
    auto* panel = view->AddComponent<UIPanel>();
    panel->clipping = UIClipping::Clip;
    panel->clipSize = {400, 400};
    auto* area = view->AddComponent<Widget>();
    area->SetDimensions(400, 400);
    area->raycastTarget = true;
    auto* scroll = view->AddComponent<UIScrollView>();
    // A column of content 1000 units tall, its top at the region's top.
    Widget* content = s.Make("content", view, 380, 1000, {0, 200});
    content->SetPivot(Pivot::Top);
    // Its origin lies at 200 - 60 = 140, which is where the first drag goes down. That drag
    // therefore starts on the button and not beside it.
    Widget* item = s.Make("item", &content->gameObject(), 300, 100, {0, -60}, 1);
    auto* button = item->gameObject().AddComponent<UIButton>();
    int clicks = 0;
    button->onClick.Add([&](UIButton&) { ++clicks; });

    // A drag that starts on the button scrolls and does not click.
    s.ui.PointerDown(0, UIScene::Pixel(0, 140));
    // Ten moves of 20 units each, with a frame in between, make a steady drag of 200 upwards.
    for (int i = 1; i <= 10; ++i) {
        s.ui.PointerMove(0, UIScene::Pixel(0, 140 + i * 20.0f));
        s.Frame();
    }
    s.ui.PointerUp(0, UIScene::Pixel(0, 340));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(view->transform.LocalPosition().y, 200.0f, 1.0f);
    EXPECT_NEAR(view->transform.LocalPosition().x, 0.0f, 1e-4f) << "vertical only";
    // The view itself moved up by 200, so the clip region has to move by the same amount the other
    // way within it.
    EXPECT_NEAR(panel->clipOffset.y, -200.0f, 1.0f) << "the region stays on the screen";

    // Dragged down past the top, it springs back inside.
    s.ui.PointerDown(0, UIScene::Pixel(0, 0));
    // These moves come without frames, so the drag ends far beyond the content's top before the
    // spring has had a frame to act in.
    for (int i = 1; i <= 10; ++i) s.ui.PointerMove(0, UIScene::Pixel(0, -i * 60.0f));
    s.ui.PointerUp(0, UIScene::Pixel(0, -600));
    // Gives the spring time to settle before the content's top is compared with that of the
    // region.
    for (int i = 0; i < 180; ++i) s.Frame();
    UIBounds b = scroll->ContentBounds();
    Rect r = panel->clipRect();
    EXPECT_NEAR(b.max.y, r.yMax(), 1.0f);
    EXPECT_FALSE(scroll->isDragging());

    // A tap on the button still clicks; content outside the region cannot be touched.
    s.Frame();
    // The button has moved with the scrolling, so its pixel is worked out afresh.
    Vector2 at = PixelOf(item->gameObject());
    s.ui.PointerDown(0, at);
    s.ui.PointerUp(0, at);
    EXPECT_EQ(clicks, 1);
    // The content's top is at the top of the 400 unit region, so 900 below it is well outside,
    // though the item still exists and is enabled.
    item->transform().SetLocalPosition({0, -900, 0});
    EXPECT_NE(s.ui.HitTest(PixelOf(item->gameObject())), item);
}

TEST(UIDragDropTest, DropsOnAContainerOrReturnsAndReportsTheEnd) {
    UIScene s;
    Widget* slot = s.Make("slot", nullptr, 200, 200, {200, 0});
    auto* container = slot->gameObject().AddComponent<UIDragDropContainer>();
    Widget* piece = s.Make("piece", nullptr, 80, 80, {-200, 0}, 5);
    auto* drag = piece->gameObject().AddComponent<UIDragDropItem>();
    std::vector<SceneObject*> ends;
    // The surface is null when the item was dropped on nothing, so the list records both kinds of
    // ending.
    drag->onDragEnd.Add([&](UIDragDropItem& item, SceneObject* surface) {
        EXPECT_EQ(&item, drag);
        ends.push_back(surface);
    });
    int drops = 0;
    container->onDrop.Add([&](UIDragDropContainer&, SceneObject& dropped) {
        EXPECT_EQ(&dropped, &piece->gameObject());
        ++drops;
    });

    // Takes points in UI units and approaches the end in eight equal moves, so the item sees a
    // drag under way before the release.
    auto dragTo = [&](Vector2 from, Vector2 to) {
        s.ui.PointerDown(0, UIScene::Pixel(from.x, from.y));
        for (int i = 1; i <= 8; ++i) {
            Vector2 p = from + (to - from) * (i / 8.0f);
            s.ui.PointerMove(0, UIScene::Pixel(p.x, p.y));
        }
        s.ui.PointerUp(0, UIScene::Pixel(to.x, to.y));
    };
    dragTo({-200, 0}, {0, 300});
    EXPECT_EQ(piece->transform().LocalPosition(), Vector3(-200, 0, 0)) << "dropped on nothing: back to start";
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], nullptr);

    // The slot reaches from 100 to 300 in x and from -100 to 100 in y, so this release lands on
    // it. Relative to the slot's origin at 200 the piece then sits at x = 10.
    dragTo({-200, 0}, {210, 10});
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], &slot->gameObject());
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(piece->transform().Parent(), &slot->transform());
    EXPECT_NEAR(piece->transform().LocalPosition().x, 10.0f, 0.5f) << "it stays where it was dropped";
}

TEST(UITweenerTest, PlaysInRealTimeToItsValueAndResets) {
    UIScene s;
    Widget* bar = s.Make("bar", nullptr, 100, 20);
    bar->transform().SetLocalScale({0, 1, 1});
    s.world.time.timeScale = 0.0f;  // a paused game
    // No start is given, so the tween runs from the scale set above, 0 in x, to 1.
    TweenScale* tw = TweenScale::Begin(bar->gameObject(), 0.5f, {1, 1, 1}, UITweenMethod::EaseOut);
    int finished = 0;
    // The handler stays on the component, so the second run below raises the same counter to 2.
    tw->onFinished.Add([&](UITweener&) { ++finished; });
    for (int i = 0; i < 15; ++i) s.Frame();
    s.world.System<Tweens>().Clear();  // the game's clear-all leaves the toolkit's tweeners playing
    float half = bar->transform().LocalScale().x;
    EXPECT_GT(half, 0.5f) << "ease-out is ahead of linear halfway";
    EXPECT_LT(half, 1.0f);
    // With the frames before, this goes past the half second and shows that the end is reported
    // once only.
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->enabled());

    // A letter's appearance: reset to the beginning shows the start, play forward runs it again.
    tw->from = {0.01f, 0.01f, 1};
    tw->to = {1, 1, 1};
    tw->delay = 0.1f;
    tw->ResetToBeginning();
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 0.01f);
    tw->PlayForward();
    // These five frames have to stay below the 0.1 s delay, so the check relies on a frame being
    // shorter than 20 ms.
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 0.01f) << "still in its delay";
    for (int i = 0; i < 60; ++i) s.Frame();
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(finished, 2);

    // The result is read without a frame in between, so it has to be applied inside Begin.
    TweenScale::Begin(bar->gameObject(), 0.0f, {2, 2, 2});
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 2.0f) << "a zero duration lands at once";
}
