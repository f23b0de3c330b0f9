/*
 * Binds the toast's widgets to named fields and switches between its two layouts, which are
 * separate scene objects toggled in opposition. No picture or text is written here.
 */
#include "game/UI/Encyclopedia/DiscoveryNotification.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

void DiscoveryNotification::Reflect(engine::TypeBuilder<DiscoveryNotification>& t) {
    t.Field("icon", &DiscoveryNotification::icon)
        .Field("iconShadow", &DiscoveryNotification::iconShadow)
        .Field("typeLabel", &DiscoveryNotification::typeLabel)
        .Field("objectLabel", &DiscoveryNotification::objectLabel)
        .Field("rewardLabel", &DiscoveryNotification::rewardLabel)
        .Field("wildlifeVersion", &DiscoveryNotification::wildlifeVersion)
        .Field("kohatoraVersion", &DiscoveryNotification::kohatoraVersion)
        .Field("kohatoraSprite", &DiscoveryNotification::kohatoraSprite)
        .Field("kohatoraShadowSprite", &DiscoveryNotification::kohatoraShadowSprite);
}

void DiscoveryNotification::ChangeNotificationCategory(LegacyEncyclopediaCategory category) {
    // Each layout is optional and checked apart, so a toast that has just one of them still
    // toggles it. Kohatora gives true and false for the pair, Animalia false and true.
    bool kohatora = category == LegacyEncyclopediaCategory::Kohatora;
    if (kohatoraVersion) kohatoraVersion->SetActive(kohatora);
    if (wildlifeVersion) wildlifeVersion->SetActive(!kohatora);
}
