/*
 * Passes a tapped letter on to the code manager, in lower case because the codes are written that
 * way and compared exactly.
 */
#include "game/UI/TitleActivatorCodes/TitleLetterButton.h"

#include "engine/ui/UIText.h"
#include "game/UI/TitleActivatorCodes/TitleActivatorCodesManager.h"

void TitleLetterButton::Reflect(engine::TypeBuilder<TitleLetterButton>& t) {
    t.Field("activatorCodesManager", &TitleLetterButton::activatorCodesManager)
        .Field("letter", &TitleLetterButton::letter);
    // Makes OnClick reachable by message name as well as through the pointer click.
    t.Message("OnClick", &TitleLetterButton::OnClick);
}

void TitleLetterButton::OnClick() {
    if (TitleActivatorCodesManager* codes = activatorCodesManager.Get())
        codes->OnTitleLetterTap(engine::UIText::ToLower(letter));
}
