#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Data/LegacyEncyclopediaCategory.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

// The discovery toast: a lifeform layout (icon, name, reward) and a Kohatora layout (the piece's
// picture). The exploration manager fills it and times its showing.
class DiscoveryNotification : public engine::Component {
public:
    engine::Ref<engine::UISprite> icon;
    engine::Ref<engine::UISprite> iconShadow;
    engine::Ref<engine::UILabel> typeLabel;
    engine::Ref<engine::UILabel> objectLabel;
    engine::Ref<engine::UILabel> rewardLabel;
    engine::Ref<engine::SceneObject> wildlifeVersion;
    engine::Ref<engine::SceneObject> kohatoraVersion;
    engine::Ref<engine::UISprite> kohatoraSprite;
    engine::Ref<engine::UISprite> kohatoraShadowSprite;

    // Shows the Kohatora layout for Kohatora and the lifeform layout for anything else.
    void ChangeNotificationCategory(LegacyEncyclopediaCategory category);

    static void Reflect(engine::TypeBuilder<DiscoveryNotification>& t);
};
