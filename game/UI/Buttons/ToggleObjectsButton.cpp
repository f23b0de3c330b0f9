/*
 * Flips every target from its own state, so a mixed group stays mixed; empty entries are skipped.
 */
#include "game/UI/Buttons/ToggleObjectsButton.h"

void ToggleObjectsButton::Reflect(engine::TypeBuilder<ToggleObjectsButton>& t) {
    t.Field("targets", &ToggleObjectsButton::targets);
    t.Message("OnClick", &ToggleObjectsButton::OnClick);
}

void ToggleObjectsButton::OnClick() {
    for (const auto& target : targets)
        if (target) target->SetActive(!target->activeSelf());
}
