#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {
class UISprite;
}
class HelpBubble;

// A control that opens its help bubble with the text of `helpKey`, highlighting its own sprite.
class HelpBubbleButton : public engine::UIEventReceiver {
public:
    engine::Ref<HelpBubble> helpBubble;
    std::string helpKey;
    engine::Ref<engine::UISprite> thisSprite;

    void OnClick();

    void Awake() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<HelpBubbleButton>& t);
};
