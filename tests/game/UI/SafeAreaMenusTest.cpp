#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

// What the widget draws with, after its own alpha and its parents' and panels'.
float ShownAlpha(const Widget& w) {
    float a = 1.0f;
    for (const Transform* t = &w.transform(); t; t = t->Parent()) {
        if (const Widget* p = t->gameObject().GetComponent<Widget>()) a *= p->alpha();
        if (const UIPanel* p = t->gameObject().GetComponent<UIPanel>()) a *= p->alpha;
    }
    return a;
}

// The widget's rectangle in pixels from the screen's bottom-left corner, as the safe area is given.
Rect PixelRect(const Widget& w, const UIRoot& root) {
    const Rect local = w.localRect();
    const UIMatrix m = w.RootMatrix();
    Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (Vector2 corner :
         {local.min(), local.max(), Vector2{local.x, local.yMax()}, Vector2{local.xMax(), local.y}}) {
        const Vector2 px = root.UIToScreen(m.Apply(corner));  // y down
        const Vector2 up{px.x, static_cast<float>(root.screenHeight()) - px.y};
        mn = {std::min(mn.x, up.x), std::min(mn.y, up.y)};
        mx = {std::max(mx.x, up.x), std::max(mx.y, up.y)};
    }
    return Rect::MinMax(mn, mx);
}

class SafeAreaMenusTest : public WindowsTest {
protected:
    void TearDown() override {
        WindowsTest::TearDown();
        Screen::SetSimulatedNotch(false);
        Screen::SetSize(720, 1280);
    }
    // Everything drawn on the screen that lies outside the safe area, by name.
    std::vector<std::string> DrawnOutsideTheSafeArea() {
        Widget::RefreshLayout(*tree);
        const UIRoot& root = *tree->GetComponent<UIRoot>();
        const Rect safe = Screen::safeArea();
        std::vector<Widget*> widgets;
        tree->GetComponentsInChildren<Widget>(widgets);
        std::vector<std::string> outside;
        for (Widget* w : widgets) {
            if (!w->isActiveAndEnabled() || w->geometry().empty() || ShownAlpha(*w) < 0.02f) continue;
            // Additive glows are light around the shapes, meant to fade off the screen's edges.
            if (w->blend() == UIBlend::Additive) continue;
            const Rect r = PixelRect(*w, root);
            if (r.x < safe.x - 1 || r.y < safe.y - 1 || r.xMax() > safe.xMax() + 1 ||
                r.yMax() > safe.yMax() + 1)
                outside.push_back(w->gameObject().name);
        }
        return outside;
    }
};

}  // namespace

// With a phone's notch and rounded corners simulated, the main menu and everything drawn with it keeps
// inside the safe area, in portrait and in a landscape window.
TEST_F(SafeAreaMenusTest, TheMainMenuKeepsClearOfASimulatedNotch) {
    struct Case {
        const char* name;
        int w, h;
        bool notch;
        bool shrunk;
    } cases[] = {
        {"portrait, no notch", 720, 1280, false, false},
        {"portrait, notch", 720, 1280, true, true},
        {"landscape window, notch", 1280, 720, true, true},
    };
    OnMainMenu();
    Seconds(2.5f);  // every button has risen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        Screen::SetSimulatedNotch(c.notch);
        Frames(2);
        EXPECT_EQ(DrawnOutsideTheSafeArea(), std::vector<std::string>{});
        const float scale = ui->MainMenu->transform.LocalScale().x;
        if (c.shrunk)
            EXPECT_LT(scale, 1.0f);
        else
            EXPECT_FLOAT_EQ(scale, 1.0f);
    }
}
