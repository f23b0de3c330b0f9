/*
 * Looks up a key and writes the result to a label, at each enable and on a direct call to Refresh.
 */
#include "game/UI/Misc/LocalizedLabel.h"

#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Localization/Localizer.h"

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("key", &LocalizedLabel::key).Field("upperCase", &LocalizedLabel::upperCase);
}

void LocalizedLabel::OnEnable() {
    Refresh();
}

void LocalizedLabel::Refresh() {
    engine::UILabel* label = GetComponent<engine::UILabel>();
    // An empty key leaves the label's own text as it is.
    if (!label || key.empty()) return;
    GameManager* hub = GameManager::Instance();
    Localizer* localizer = hub ? hub->localizer.Get() : nullptr;
    // With no localiser from the hub, the object tagged GameManager is tried instead; failing
    // that, the key itself is shown.
    if (!localizer) {
        if (engine::SceneObject* manager = world().FindWithTag("GameManager"))
            localizer = manager->GetComponent<Localizer>();
    }
    std::string text = localizer ? localizer->GetLocal(key) : key;
    label->SetText(upperCase ? engine::UIText::ToUpper(text) : text);
}
