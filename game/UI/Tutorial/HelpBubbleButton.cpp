/*
 * Passes its key and its own sprite, looked up once in Awake, to the help bubble on a click;
 * without a bubble assigned, a click does nothing.
 */
#include "game/UI/Tutorial/HelpBubbleButton.h"

#include "engine/ui/UISprite.h"
#include "game/UI/Tutorial/HelpBubble.h"

void HelpBubbleButton::Reflect(engine::TypeBuilder<HelpBubbleButton>& t) {
    t.Field("helpBubble", &HelpBubbleButton::helpBubble).Field("helpKey", &HelpBubbleButton::helpKey);
    t.Message("OnClick", &HelpBubbleButton::OnClick);
}

void HelpBubbleButton::Awake() {
    thisSprite = GetComponent<engine::UISprite>();
}

void HelpBubbleButton::OnClick() {
    if (HelpBubble* bubble = helpBubble.Get()) bubble->ShowHelpBubble(helpKey, thisSprite.Get());
}
