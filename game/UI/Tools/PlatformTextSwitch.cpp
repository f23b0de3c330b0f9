/*
 * Writes `androidText` into the target label once, at start, replacing the text the label held;
 * with no label assigned it does nothing.
 */
#include "game/UI/Tools/PlatformTextSwitch.h"

#include "engine/ui/UILabel.h"

void PlatformTextSwitch::Reflect(engine::TypeBuilder<PlatformTextSwitch>& t) {
    t.Field("targetLabel", &PlatformTextSwitch::targetLabel)
        .Field("iosText", &PlatformTextSwitch::iosText)
        .Field("androidText", &PlatformTextSwitch::androidText)
        .Field("amazonText", &PlatformTextSwitch::amazonText);
}

void PlatformTextSwitch::Start() {
    if (engine::UILabel* label = targetLabel.Get()) label->SetText(androidText);
}
