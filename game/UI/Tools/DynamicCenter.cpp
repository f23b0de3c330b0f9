/*
 * Shifts an object to centre its content, at the event chosen in `centerEvent` or on a direct
 * call.
 */
#include "game/UI/Tools/DynamicCenter.h"

#include "engine/ui/Widget.h"

void DynamicCenter::Reflect(engine::TypeBuilder<DynamicCenter>& t) {
    t.Field("horizontal", &DynamicCenter::horizontal)
        .Field("vertical", &DynamicCenter::vertical)
        .Field("offset", &DynamicCenter::offset)
        .Field("centerEvent", &DynamicCenter::centerEvent);
}

void DynamicCenter::Start() {
    if (centerEvent == CenterEvent::Started) CenterWidget();
}

void DynamicCenter::OnEnable() {
    if (centerEvent == CenterEvent::Enabled) CenterWidget();
}

void DynamicCenter::CenterWidget() {
    // Sizes of labels changed this frame are only current after a layout.
    engine::Widget::RefreshLayout(gameObject());
    const engine::UIBounds b = engine::Widget::CalculateRelativeBounds(transform(), transform());
    engine::Vector3 p = transform().LocalPosition();
    // The bounds are relative to the object itself, so their centre is how far the content lies
    // off the object's origin. With x at 10, a centre at 30 and an offset of 5, x becomes -15.
    if (horizontal) p.x = p.x - b.center().x + offset.x;
    if (vertical) p.y = p.y - b.center().y + offset.y;
    transform().SetLocalPosition(p);
}
