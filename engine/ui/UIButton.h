#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIMessageTarget.h"

namespace engine {

class Widget;

// A control that answers a tap: it tints its target widget while hovered and pressed (fading over
// `duration` seconds of real time) and raises `onClick` with itself when released over it. Scenes bind
// clicks by name through `onClickMessages`. The touch that clicked is UISystem::CurrentTouchId()
// during the callbacks (-1 left, -2 right, -3 middle mouse button). A callback may destroy the button.
class UIButton : public UIEventReceiver {
public:
    // The object whose widget is tinted; this object when empty.
    Ref<SceneObject> tweenTarget;
    Color hover{0.85f, 1.0f, 1.0f, 1.0f};
    Color pressed{0.65f, 0.8f, 0.85f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    float duration = 0.2f;
    std::vector<UIMessageTarget> onClickMessages;
    UICallbackList<UIButton&> onClick;

    // A disabled button shows its disabled colour and ignores the pointer.
    bool isInteractable() const { return interactable_; }
    void SetInteractable(bool on);
    // The colour it rests at (taken from the target widget when the button wakes).
    Color defaultColor() const { return defaultColor_; }
    void SetDefaultColor(Color c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerPress(const UIPointerEvent& e) override;
    void OnPointerRelease(const UIPointerEvent& e) override;
    void OnPointerHover(bool over) override;
    void OnPointerClick(const UIPointerEvent& e) override;
    static void Reflect(TypeBuilder<UIButton>& t);

private:
    Widget* Target() const;
    void TintTo(Color c, bool instant);
    Color defaultColor_ = Color::white();
    bool interactable_ = true;
    bool hovered_ = false;
    bool down_ = false;
    bool fading_ = false;
    Color from_, to_;
    float fadeTime_ = 0.0f;
};

}  // namespace engine
