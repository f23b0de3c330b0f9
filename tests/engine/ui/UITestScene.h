/*
 * Sets up a world with a UI root for the UI tests, and gives them short ways to make widgets, run
 * a frame and tap. Widgets and taps share the root's units, so a test can tap where it placed
 * something.
 */
#pragma once
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace uitest {

// A portrait screen of 720 x 1280 pixels under a root of active height 1280: one pixel per UI unit,
// UI (0, 0) at pixel (360, 640).
struct UIScene {
    // Must stay declared before ui: members are initialised in declaration order, and ui is bound
    // to a system taken from this world.
    engine::World world;
    engine::SceneObject* rootObject;
    engine::UIRoot* root;
    engine::UISystem& ui;

    UIScene() : ui(world.System<engine::UISystem>()) {
        engine::Screen::SetSize(720, 1280);
        rootObject = world.CreateObject("UI Root");
        root = rootObject->AddComponent<engine::UIRoot>();
    }
    // Pixel rows count downwards while UI y counts upwards, hence the minus: UI (10, 200) is pixel
    // (370, 440).
    static engine::Vector2 Pixel(float uiX, float uiY) { return {360.0f + uiX, 640.0f - uiY}; }

    template <typename W = engine::Widget>
    W* Make(const char* name, engine::SceneObject* parent, int w, int h, engine::Vector2 pos = {},
            int depth = 0) {
        // A null parent means the UI root.
        engine::SceneObject* o = world.CreateObject(name, &(parent ? parent : rootObject)->transform);
        o->transform.SetLocalPosition({pos.x, pos.y, 0});
        W* widget = o->AddComponent<W>();
        widget->SetDimensions(w, h);
        widget->SetDepth(depth);
        return widget;
    }
    void Frame() { world.Step(1.0f / 60.0f); }
    // Press and release come at the same point with no frame between them. The release is sent
    // whatever the press returned, so the pointer is not left down; the result is the press's
    // answer.
    bool Tap(int id, float x, float y) {
        bool down = ui.PointerDown(id, Pixel(x, y));
        ui.PointerUp(id, Pixel(x, y));
        return down;
    }
};

}  // namespace uitest
