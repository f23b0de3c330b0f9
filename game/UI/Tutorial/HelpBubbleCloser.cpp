/*
 * Hides the help bubble on a click or when a deadline passes, both through OnClick; OnEnable arms
 * the deadline and Update polls it.
 */
#include "game/UI/Tutorial/HelpBubbleCloser.h"

#include "engine/core/Time.h"
#include "game/UI/Tutorial/HelpBubble.h"

void HelpBubbleCloser::Reflect(engine::TypeBuilder<HelpBubbleCloser>& t) {
    t.Field("helpBubble", &HelpBubbleCloser::helpBubble)
        .Field("autoHideTime", &HelpBubbleCloser::autoHideTime);
    t.Message("OnClick", &HelpBubbleCloser::OnClick);
}

void HelpBubbleCloser::OnClick() {
    // Disarmed first, so the deadline neither follows a tap nor fires again on later frames.
    autoHide_ = false;
    if (HelpBubble* bubble = helpBubble.Get()) bubble->HideHelpBubble();
}

void HelpBubbleCloser::OnEnable() {
    autoHide_ = autoHideTime > kMinAutoHide;
    if (autoHide_) autoHideTimestamp = engine::Time::realtimeSinceStartup() + autoHideTime;
}

void HelpBubbleCloser::Update() {
    if (autoHide_ && engine::Time::realtimeSinceStartup() > autoHideTimestamp) OnClick();
}
