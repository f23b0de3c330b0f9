#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

namespace engine {

class UIRoot;

// What a pointer event carries. Positions are in the UI root's space (UI units, origin at the screen's
// centre, y up); `delta` is the move since the last event of this pointer.
struct UIPointerEvent {
    int touchId = 0;         // fingers from 0; mouse buttons -1 left, -2 right, -3 middle
    Vector2 screenPosition;  // pixels, origin top left
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    UIRoot* root = nullptr;
};

// Base of the components that answer the pointer: the UI system sends a press to the interactive
// components of the topmost widget under the pointer (or of its nearest ancestor that has some; every
// widget on or under an interactive object takes touches for it), a click
// when the pointer is released over the same object, and drags to the nearest one that wants them.
// Every handler may destroy or deactivate its own object.
class UIEventReceiver : public Component {
public:
    virtual void OnPointerPress(const UIPointerEvent& e) {}
    virtual void OnPointerRelease(const UIPointerEvent& e) {}
    virtual void OnPointerClick(const UIPointerEvent& e) {}
    virtual void OnPointerHover(bool over) {}
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDragStart(const UIPointerEvent& e) {}
    virtual void OnPointerDrag(const UIPointerEvent& e) {}
    virtual void OnPointerDragEnd(const UIPointerEvent& e) {}
    // Something dragged was released over this object.
    virtual void OnPointerDrop(const UIPointerEvent& e, SceneObject& dropped) {}
};

}  // namespace engine
