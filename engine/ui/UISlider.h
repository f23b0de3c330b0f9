#pragma once
#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class Widget;

enum class UISliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value from 0 to 1 set by pressing or dragging along the slider's own widget (its track). The
// foreground shows the value: a filled sprite by its fill amount, any other widget by its width (or
// height); the thumb, a child object, moves along the track. `onChange` gets the slider.
class UISlider : public UIEventReceiver {
public:
    Ref<Widget> foregroundWidget;
    Ref<SceneObject> thumb;
    UISliderDirection fillDirection = UISliderDirection::LeftToRight;
    // Whole steps across the track (2 or more), or 0 for a continuous value.
    int numberOfSteps = 0;
    UICallbackList<UISlider&> onChange;

    float value() const { return value_; }
    // Clamped (and snapped to the steps); raises onChange when the value changes and `notify`.
    void SetValue(float v, bool notify = true);

    void Awake() override;
    bool WantsDrag() const override { return true; }
    void OnPointerPress(const UIPointerEvent& e) override;
    void OnPointerDrag(const UIPointerEvent& e) override;
    static void Reflect(TypeBuilder<UISlider>& t);

private:
    void FromPointer(const UIPointerEvent& e);
    void Show();
    Widget* Track() const;
    float value_ = 1.0f;
    int fullSize_ = -1;
};

}  // namespace engine
