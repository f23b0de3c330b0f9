/*
 * Inverts the target's own active flag on each tap or OnClick message; an empty target is ignored.
 */
#include "game/UI/Buttons/ToggleObjectButton.h"

void ToggleObjectButton::Reflect(engine::TypeBuilder<ToggleObjectButton>& t) {
    t.Field("target", &ToggleObjectButton::target);
    t.Message("OnClick", &ToggleObjectButton::OnClick);
}

void ToggleObjectButton::OnClick() {
    if (target) target->SetActive(!target->activeSelf());
}
