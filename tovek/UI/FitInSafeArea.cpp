#include "tovek/UI/FitInSafeArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widget.h"

namespace Tovek::UI {

void FitInSafeArea::Reflect(engine::TypeBuilder<FitInSafeArea>& t) {
    t.Field("safeArea", &FitInSafeArea::safeArea)
        .Field("fitX", &FitInSafeArea::fitX)
        .Field("xMargins", &FitInSafeArea::xMargins)
        .Field("fitY", &FitInSafeArea::fitY)
        .Field("yMargins", &FitInSafeArea::yMargins)
        .Field("centerOnSafeZone", &FitInSafeArea::centerOnSafeZone);
}

void FitInSafeArea::Awake() {
    if (!safeArea) safeArea = SafeAreaLayout::Instance();
    SafeAreaLayout* layout = safeArea.Get();
    if (!layout) return;
    layout->IsInitialized();
    layout->onSafeAreaChanged.Add(this, &FitInSafeArea::OnSafeAreaChanged);
    // A window first shown after the zone was applied would otherwise wait for the next change.
    if (layout->hasAppliedZone())
        OnSafeAreaChanged(layout->lastSafeZone(), layout->lastSafeAreaMargins, layout->lastSafeAreaMargins);
}

void FitInSafeArea::OnDestroy() {
    if (SafeAreaLayout* layout = safeArea.Get())
        layout->onSafeAreaChanged.Remove(this, &FitInSafeArea::OnSafeAreaChanged);
}

void FitInSafeArea::InitializeBounds() {
    // In its own space, so its own scale does not count.
    const engine::UIBounds b = engine::Widget::CalculateRelativeBounds(transform(), transform());
    widgetInitialBounds = {b.size().x + 2 * xMargins, b.size().y + 2 * yMargins};
    boundsInitialized = true;
}

void FitInSafeArea::OnSafeAreaChanged(engine::Rect safeZone, SafeAreaMargins, SafeAreaMargins) {
    if (!boundsInitialized) InitializeBounds();
    float f = 1.0f;
    if (fitX && safeZone.width < widgetInitialBounds.x) f = safeZone.width / widgetInitialBounds.x;
    if (fitY && safeZone.height < widgetInitialBounds.y)
        f = std::min(f, safeZone.height / widgetInitialBounds.y);
    transform().SetLocalScale({f, f, f});
    if (!centerOnSafeZone) return;
    // The zone is in the UI root's space; the object sits in its parent's.
    const engine::Transform* parent = transform().Parent();
    engine::Vector2 centre = safeZone.center();
    if (parent) centre = engine::Widget::RootMatrixOf(*parent).Inverse().Apply(centre);
    const engine::Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({centre.x, centre.y, p.z});
}

}  // namespace Tovek::UI
