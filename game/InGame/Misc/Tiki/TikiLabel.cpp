/*
 * Holds a UI label at the screen place of a world object, refreshed in LateUpdate and at once by
 * AnchorTo. Follow takes the anchor's position through viewport, pixels and UI units, clamps it,
 * then converts it to the parent's space. If the anchor, widget, camera, root or parent is
 * missing, the label stays where it is.
 */
#include "game/InGame/Misc/Tiki/TikiLabel.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

void TikiLabel::Reflect(engine::TypeBuilder<TikiLabel>& t) {
    t.Field("anchor", &TikiLabel::anchor);
}

void TikiLabel::AnchorTo(engine::SceneObject* target) {
    anchor = target;
    // Without this a label shown right after the call could appear at its former anchor's place.
    Follow();
}

void TikiLabel::Follow() {
    engine::SceneObject* target = anchor.Get();
    engine::Widget* widget = GetComponent<engine::Widget>();
    engine::Camera* cam = engine::Camera::main();
    if (!target || !widget || !cam) return;
    engine::UIRoot* root = widget->root();
    engine::Transform* parent = transform().Parent();
    if (!root || !parent) return;
    engine::Vector3 viewport = cam->WorldToViewportPoint(target->transform.Position());
    // Viewport y grows upwards and pixel y downwards: 0.9 on a screen 1000 high gives pixel 100.
    engine::Vector2 pixel{viewport.x * static_cast<float>(root->screenWidth()),
                          (1.0f - viewport.y) * static_cast<float>(root->screenHeight())};
    engine::Vector2 ui = root->ScreenToUI(pixel);
    // A statue near the screen's edge keeps its words whole on the screen.
    float halfW = 0.5f * static_cast<float>(root->GetUIWidth() - widget->width()) - kEdgeMargin,
          halfH = 0.5f * static_cast<float>(root->GetUIHeight() - widget->height()) - kEdgeMargin;
    // A UI width of 1000 and a label of 200 give limits of -376 and 376. For a label too wide to
    // fit, halfW is negative; the maximum with 0 keeps the clamp bounds in order and centres it.
    ui.x = std::clamp(ui.x, -std::max(0.0f, halfW), std::max(0.0f, halfW));
    ui.y = std::clamp(ui.y, -std::max(0.0f, halfH), std::max(0.0f, halfH));
    engine::Vector2 at = engine::Widget::RootMatrixOf(*parent).Inverse().Apply(ui);
    transform().SetLocalPosition({at.x, at.y, 0.0f});
}
