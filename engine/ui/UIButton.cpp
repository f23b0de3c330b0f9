/*
 * Turns pointer events into tints of a target widget and into click callbacks. The handlers record
 * the hovered and pressed state and pick a colour, TintTo applies it at once or sets up a fade,
 * and Update advances that fade on unscaled time, so it also runs while the game is paused. The
 * resting colour is read from the widget in Awake, before OnEnable first tints it.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    t.Field("tweenTarget", &UIButton::tweenTarget)
        .Field("hover", &UIButton::hover)
        .Field("pressed", &UIButton::pressed)
        .Field("disabledColor", &UIButton::disabledColor)
        .Field("duration", &UIButton::duration)
        .Field("onClickMessages", &UIButton::onClickMessages)
        .Field("isInteractable", &UIButton::interactable_);
}

Widget* UIButton::Target() const {
    SceneObject* o = tweenTarget.Get();
    return (o ? *o : gameObject()).GetComponent<Widget>();
}

void UIButton::Awake() {
    if (Widget* w = Target()) defaultColor_ = w->color();
}

void UIButton::OnEnable() {
    down_ = false;
    TintTo(interactable_ ? (hovered_ ? hover : defaultColor_) : disabledColor, true);
}

void UIButton::OnDisable() {
    // Leave the widget at rest, so that it does not reappear pressed.
    down_ = false;
    hovered_ = false;
    fading_ = false;
    if (Widget* w = Target()) {
        Color c = interactable_ ? defaultColor_ : disabledColor;
        w->SetColor(c.WithAlpha(w->alpha()));
    }
}

void UIButton::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    down_ = false;
    TintTo(on ? defaultColor_ : disabledColor, false);
}

void UIButton::SetDefaultColor(Color c) {
    defaultColor_ = c;
    // A hovered, pressed or disabled button keeps its present tint; the new colour shows the next
    // time it returns to rest.
    if (interactable_ && !down_ && !hovered_) TintTo(c, true);
}

void UIButton::TintTo(Color c, bool instant) {
    Widget* w = Target();
    if (!w) return;
    // Only the colour is tinted: a window's fade of the alpha goes on undisturbed.
    if (instant || duration <= 0.0f) {
        fading_ = false;
        w->SetColor(c.WithAlpha(w->alpha()));
        return;
    }
    // Starts from the colour on screen, so a fade that interrupts another does not jump.
    from_ = w->color();
    to_ = c;
    fadeTime_ = 0.0f;
    fading_ = true;
}

void UIButton::Update() {
    if (!fading_) return;
    Widget* w = Target();
    if (!w) {
        fading_ = false;
        return;
    }
    fadeTime_ += Time::unscaledDeltaTime();
    // With a duration of 0.2, 0.05 seconds in gives t = 0.25. A duration set to zero during a fade
    // ends it on this step.
    float t = duration > 0.0f ? Mathf::Clamp01(fadeTime_ / duration) : 1.0f;
    w->SetColor(Color::Lerp(from_, to_, t).WithAlpha(w->alpha()));
    if (t >= 1.0f) fading_ = false;
}

void UIButton::OnPointerPress(const UIPointerEvent&) {
    if (!interactable_) return;
    down_ = true;
    TintTo(pressed, false);
}

void UIButton::OnPointerRelease(const UIPointerEvent& e) {
    if (!interactable_) return;
    down_ = false;
    // Only mouse pointers, whose ids are negative, go back to the hover colour; after a finger
    // lifts, the button returns to rest.
    TintTo(hovered_ && e.touchId < 0 ? hover : defaultColor_, false);
}

void UIButton::OnPointerHover(bool over) {
    hovered_ = over;
    // While held, the button keeps its pressed colour, but the hover state is still recorded for
    // the release.
    if (!interactable_ || down_) return;
    TintTo(over ? hover : defaultColor_, false);
}

void UIButton::OnPointerClick(const UIPointerEvent&) {
    if (!interactable_) return;
    Ref<UIButton> self(this);
    onClick.Invoke(self, *this);
    // If a callback destroyed the button, `onClickMessages` went with it and must not be read.
    if (!self) return;
    UIMessageTarget::SendAll(onClickMessages);
}

}  // namespace engine
