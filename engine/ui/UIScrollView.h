#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/UIBounds.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class UIPanel;

enum class UIScrollMovement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };

// Drags the content of the clipping panel on its object: the panel's object moves and its clip offset
// moves back, so the region stays while the content slides under it. Drags on any control in the
// content reach the scroll view (a button dragged is not clicked). After a drag the content glides on
// with its momentum and springs back inside the region; all in real time.
class UIScrollView : public UIEventReceiver {
public:
    UIScrollMovement movement = UIScrollMovement::Vertical;
    bool restrictWithinPanel = true;
    // Whether the content keeps going after release, and how much.
    float momentumAmount = 35.0f;
    float springStrength = 13.0f;
    // No dragging while the content fits in the region.
    bool disableDragIfFits = false;

    // Bounds of the content (the panel's children) in the panel's space.
    UIBounds ContentBounds() const;
    // Moves the content by `delta` UI units of the panel's parent.
    void MoveRelative(Vector2 delta);
    // Back inside the region: at once, or by the spring over the next frames.
    bool RestrictWithinBounds(bool instant);
    bool isDragging() const { return dragging_; }
    UIPanel* panel() const;

    bool WantsDrag() const override;
    void OnPointerDragStart(const UIPointerEvent& e) override;
    void OnPointerDrag(const UIPointerEvent& e) override;
    void OnPointerDragEnd(const UIPointerEvent& e) override;
    void Update() override;
    static void Reflect(TypeBuilder<UIScrollView>& t);

private:
    Vector2 ConstrainOffset() const;
    Vector2 momentum_;
    bool dragging_ = false;
    bool settling_ = false;
};

}  // namespace engine
