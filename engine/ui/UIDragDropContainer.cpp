/*
 * Passes an item dropped on this object to the `onDrop` callbacks; the dragged UIDragDropItem does
 * the reparenting itself, using target().
 */
#include "engine/ui/UIDragDropContainer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void UIDragDropContainer::Reflect(TypeBuilder<UIDragDropContainer>& t) {
    t.Field("reparentTarget", &UIDragDropContainer::reparentTarget);
}

void UIDragDropContainer::OnPointerDrop(const UIPointerEvent&, SceneObject& dropped) {
    Ref<UIDragDropContainer> self(this);
    onDrop.Invoke(self, *this, dropped);
}

}  // namespace engine
