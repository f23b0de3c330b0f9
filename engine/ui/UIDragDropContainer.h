#pragma once
#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

// Where dragged items can be dropped (its object needs a widget to be found under the pointer). A
// dropped item is moved under `reparentTarget`, or under this object when it is empty.
class UIDragDropContainer : public UIEventReceiver {
public:
    Ref<SceneObject> reparentTarget;
    UICallbackList<UIDragDropContainer&, SceneObject&> onDrop;

    SceneObject& target() const { return reparentTarget ? *reparentTarget : gameObject(); }
    void OnPointerDrop(const UIPointerEvent& e, SceneObject& dropped) override;
    static void Reflect(TypeBuilder<UIDragDropContainer>& t);
};

}  // namespace engine
