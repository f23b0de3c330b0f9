/*
 * A tap, or an OnClick message, deactivates the target; an empty target makes it do nothing.
 */
#include "game/UI/Buttons/DisableObjectButton.h"

void DisableObjectButton::Reflect(engine::TypeBuilder<DisableObjectButton>& t) {
    t.Field("target", &DisableObjectButton::target);
    t.Message("OnClick", &DisableObjectButton::OnClick);
}

void DisableObjectButton::OnClick() {
    if (target) target->SetActive(false);
}
