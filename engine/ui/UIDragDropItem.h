#pragma once
#include <vector>

#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIMessageTarget.h"

namespace engine {

enum class UIDragRestriction { None = 0, Horizontal = 1, Vertical = 2 };

// An object the player drags with the pointer. Released over a UIDragDropContainer it moves under the
// container's target (keeping where it was dropped); released elsewhere it goes back where it started,
// unless `returnToStart` is off. Either way `onDragEnd` reports the item and the container's object (or
// nullptr), and `onDragEndMessages` call their methods by name.
class UIDragDropItem : public UIEventReceiver {
public:
    UIDragRestriction restriction = UIDragRestriction::None;
    bool returnToStart = true;
    std::vector<UIMessageTarget> onDragEndMessages;
    UICallbackList<UIDragDropItem&, SceneObject*> onDragEnd;

    bool isDragging() const { return dragging_; }

    bool WantsDrag() const override { return true; }
    void OnPointerDragStart(const UIPointerEvent& e) override;
    void OnPointerDrag(const UIPointerEvent& e) override;
    void OnPointerDragEnd(const UIPointerEvent& e) override;
    static void Reflect(TypeBuilder<UIDragDropItem>& t);

private:
    Ref<SceneObject> startParent_;
    Vector3 startPosition_;
    bool dragging_ = false;
};

}  // namespace engine
