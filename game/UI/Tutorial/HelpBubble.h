#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class Localizer;

// A bubble that explains a control: a dark mask over the screen, a copy of the control's sprite lit
// above it, and the localised explanation beside it. Its animations run in real time.
class HelpBubble : public engine::Component {
public:
    engine::Ref<Localizer> localizer;
    engine::Ref<engine::SceneObject> helpBlackMask;
    engine::Ref<engine::UISprite> highlightSprite;
    engine::Ref<engine::SceneObject> bubbleTransform;
    engine::Ref<engine::UILabel> bubbleLabel;
    engine::Tween spriteTween, bubbleTween;

    void ShowHelpBubble(const std::string& helpKey, engine::UISprite* sourceSprite);
    void HideHelpBubble();

    void Awake() override;
    static void Reflect(engine::TypeBuilder<HelpBubble>& t);

private:
    void SetupBubble();
    void OpenBubble();
    void DisableBubble();
};
