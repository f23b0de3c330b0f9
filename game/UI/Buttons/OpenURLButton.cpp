/*
 * Hands the configured link to the engine's URL service, on a tap or an OnClick message.
 */
#include "game/UI/Buttons/OpenURLButton.h"

#include "engine/services/Url.h"

void OpenURLButton::Reflect(engine::TypeBuilder<OpenURLButton>& t) {
    t.Field("TargetURL", &OpenURLButton::TargetURL);
    t.Message("OnClick", &OpenURLButton::OnClick);
}

void OpenURLButton::OnClick() {
    engine::Url::Open(TargetURL);
}
