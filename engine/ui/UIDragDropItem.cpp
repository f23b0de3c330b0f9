/*
 * Lets the pointer carry an object and settles where it ends up. The drag start records the parent
 * and local position, each drag event shifts the object by the pointer's delta, and the drag end
 * either hands it to an active container under the pointer or puts it back, then notifies
 * listeners.
 */
#include "engine/ui/UIDragDropItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIDragDropContainer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIDragDropItem::Reflect(TypeBuilder<UIDragDropItem>& t) {
    t.Field("restriction", &UIDragDropItem::restriction)
        .Field("returnToStart", &UIDragDropItem::returnToStart)
        .Field("onDragEndMessages", &UIDragDropItem::onDragEndMessages);
}

void UIDragDropItem::OnPointerDragStart(const UIPointerEvent&) {
    dragging_ = true;
    Transform* p = transform().Parent();
    startParent_ = p ? &p->gameObject() : nullptr;
    startPosition_ = transform().LocalPosition();
}

void UIDragDropItem::OnPointerDrag(const UIPointerEvent& e) {
    Vector2 d = e.delta;
    if (restriction == UIDragRestriction::Horizontal) d.y = 0;
    if (restriction == UIDragRestriction::Vertical) d.x = 0;
    const Transform* parent = transform().Parent();
    // The delta is in root units but the position is relative to the parent: under a parent scaled
    // by 2, a move of 10 becomes 5.
    if (parent) d = Widget::RootMatrixOf(*parent).Inverse().ApplyVector(d);
    Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
}

void UIDragDropItem::OnPointerDragEnd(const UIPointerEvent& e) {
    dragging_ = false;
    // The item lies under the pointer itself, so it is left out of the hit test.
    Widget* under = world().System<UISystem>().HitTestExcluding(e.screenPosition, &gameObject());
    UIDragDropContainer* container =
        under ? under->gameObject().GetComponentInParent<UIDragDropContainer>() : nullptr;
    SceneObject* surface = nullptr;
    if (container && container->isActiveAndEnabled()) {
        surface = &container->gameObject();
        transform().SetParent(&container->target().transform, true);
    } else if (returnToStart) {
        // If the old parent is gone, the item stays under its present one and just the local
        // position is restored.
        if (SceneObject* p = startParent_.Get()) transform().SetParent(&p->transform, false);
        transform().SetLocalPosition(startPosition_);
    }
    Ref<UIDragDropItem> self(this);
    Ref<SceneObject> surfaceRef(surface);
    onDragEnd.Invoke(self, *this, surfaceRef.Get());
    if (self) UIMessageTarget::SendAll(onDragEndMessages);
}

}  // namespace engine
