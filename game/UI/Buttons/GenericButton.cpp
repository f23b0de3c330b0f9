/*
 * Runs a click in a fixed order: callbacks first, then the sound, then the punch. The static
 * `current` is shared by all buttons and marks the one whose callbacks are running, so it must be
 * back to nullptr once they return.
 */
#include "game/UI/Buttons/GenericButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/UISystem.h"

GenericButton* GenericButton::current = nullptr;

namespace {
constexpr int kRightMouse = -2;
constexpr int kMiddleMouse = -3;
constexpr float kPunchTime = 0.3f;
}  // namespace

void GenericButton::Reflect(engine::TypeBuilder<GenericButton>& t) {
    t.Field("playSFX", &GenericButton::playSFX)
        .Field("animateClick", &GenericButton::animateClick)
        .Field("punchForce", &GenericButton::punchForce)
        .Field("onClick", &GenericButton::onClick);
    t.Message("OnClick", &GenericButton::OnClick);
}

void GenericButton::Awake() {
    // Built once from punchForce, so a later change of that field alone does not alter the punch.
    targetPunchScale = {punchForce, punchForce, punchForce};
}

void GenericButton::OnDisable() {
    ClearClickTween();
}

void GenericButton::OnPointerClick(const engine::UIPointerEvent&) {
    OnClick();
}

void GenericButton::OnClick() {
    int touch = engine::UISystem::CurrentTouchId();
    if (!current && touch != kRightMouse && touch != kMiddleMouse) {
        current = this;
        engine::UIMessageTarget::SendAll(onClick);
        current = nullptr;
    }
    if (playSFX) engine::AudioSystem::Get().Play("Pop");
    if (animateClick) TweenClick();
}

void GenericButton::ClearClickTween() {
    if (!clickTween.IsActive()) return;
    clickTween.Kill();
    // A killed punch would leave the scale wherever it was; the rest scale is taken to be 1.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void GenericButton::TweenClick() {
    ClearClickTween();
    clickTween =
        engine::Tween::PunchScale(transform(), targetPunchScale, kPunchTime, 10, 0.8f).SetUpdate(true);
}
