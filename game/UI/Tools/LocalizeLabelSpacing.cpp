/*
 * Adjusts a label's spacing and font size once, in Awake, by the active language. ScaleFontSize is
 * shared with LocalizedLabel, so that both round alike.
 */
#include "game/UI/Tools/LocalizeLabelSpacing.h"

#include <cmath>

#include "engine/ui/UILabel.h"
#include "game/Services/Localization/Localizer.h"

int LocalizeLabelSpacing::ScaleFontSize(int size, float factor) {
    // In single precision, so that 50 x 0.85 is the half 42.5; nearbyint rounds it to the even 42.
    const float scaled = static_cast<float>(size) * factor;
    return static_cast<int>(std::nearbyint(scaled));
}

void LocalizeLabelSpacing::Awake() {
    engine::UILabel* label = GetComponent<engine::UILabel>();
    Localizer* localizer = Localizer::OfHub();
    // Without a label or a localiser the style stays as set, and no later attempt is made.
    if (!label || !localizer) return;
    struct Script {
        int x, y;
        float factor;
    };
    Script s;
    switch (localizer->ActiveLanguage()) {
        case AppLanguage::Korean:
            s = {5, -5, 0.85f};
            break;
        case AppLanguage::Japanese:
            s = {-20, -15, 0.98f};
            break;
        case AppLanguage::Chinese:
            s = {0, -22, 0.98f};
            break;
        default:
            return;
    }
    label->SetSpacing(s.x, s.y);
    // Works from the label's current size, so a second pass would shrink it again: in Korean 40
    // becomes 34, and then 29.
    label->SetFontSize(ScaleFontSize(label->fontSize(), s.factor));
}
