/*
 * Converts between screen pixels and UI units from the stored pixel size and activeHeight, and
 * keeps the transform's scale in step with them. Awake takes in the current screen size, later
 * calls to SetScreenSize replace it, and the conversions read whichever valid size was stored
 * last. The root is registered with the UISystem from OnEnable until OnDisable.
 */
#include "engine/ui/UIRoot.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIRoot::Reflect(TypeBuilder<UIRoot>& t) {
    t.Field("activeHeight", &UIRoot::activeHeight);
    t.Field("camera", &UIRoot::camera);
    t.Field("sortingOrder", &UIRoot::sortingOrder);
}

void UIRoot::Awake() {
    SetScreenSize(Screen::width(), Screen::height());
    ApplyScale();
}

void UIRoot::OnEnable() {
    world().System<UISystem>().RegisterRoot(*this);
}
void UIRoot::OnDisable() {
    if (auto* s = world().FindSystem<UISystem>()) s->UnregisterRoot(*this);
}

void UIRoot::SetScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        hasScreen_ = false;  // keep the last size for readers
        return;
    }
    screenW_ = w;
    screenH_ = h;
    hasScreen_ = true;
    // The scale depends on activeHeight alone, so this call also picks up a change made to that
    // field since the last one.
    ApplyScale();
}

void UIRoot::ApplyScale() {
    float s = worldUnitsPerUIUnit();
    Vector3 want{s, s, s};
    if (!(transform().LocalScale() == want)) transform().SetLocalScale(want);
}

float UIRoot::pixelsPerUnit() const {
    return hasScreen_ ? static_cast<float>(screenH_) / static_cast<float>(SafeHeight()) : 0.0f;
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(SafeHeight()) / static_cast<float>(screenH_);
}

int UIRoot::GetUIWidth() const {
    return static_cast<int>(std::ceil(pixelSizeAdjustment() * static_cast<float>(screenW_)));
}

// Rounding up matters for uneven ratios: 750 x 1334 pixels at activeHeight 1280 give a width of
// 719.6, returned as 720.
int UIRoot::GetUIHeight() const {
    return static_cast<int>(std::ceil(pixelSizeAdjustment() * static_cast<float>(screenH_)));
}

// At 720 x 1280 pixels and activeHeight 1280, pixel (0, 0) becomes (-360, 640).
Vector2 UIRoot::ScreenToUI(Vector2 p) const {
    float adj = pixelSizeAdjustment();
    return {(p.x - screenW_ * 0.5f) * adj, (screenH_ * 0.5f - p.y) * adj};
}

Vector2 UIRoot::UIToScreen(Vector2 ui) const {
    float k = static_cast<float>(screenH_) / static_cast<float>(SafeHeight());
    return {screenW_ * 0.5f + ui.x * k, screenH_ * 0.5f - ui.y * k};
}

}  // namespace engine
