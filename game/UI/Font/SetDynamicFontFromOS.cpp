/*
 * Looks the label up once in Awake; each OnEnable then asks the hub's localiser for its font and
 * returns early if anything is absent.
 */
#include "game/UI/Font/SetDynamicFontFromOS.h"

#include "engine/ui/UILabel.h"
#include "game/Services/Localization/Localizer.h"

namespace Deeplume::UI {

void SetDynamicFontFromOS::Awake() {
    label_ = GetComponent<engine::UILabel>();
}

void SetDynamicFontFromOS::OnEnable() {
    engine::UILabel* label = label_.Get();
    Localizer* localizer = Localizer::OfHub();
    if (!label || !localizer || !localizer->DynamicFont()) return;
    label->SetFont(localizer->DynamicFont());
}

}  // namespace Deeplume::UI
