#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class HelpBubble;

// Closes its help bubble when tapped and, with an `autoHideTime` above 0.5 s, on its own that many
// seconds of real time after it appears (so also while the game is paused).
class HelpBubbleCloser : public engine::UIEventReceiver {
public:
    static constexpr float kMinAutoHide = 0.5f;

    engine::Ref<HelpBubble> helpBubble;
    float autoHideTime = 0.0f;
    double autoHideTimestamp = 0.0;

    void OnClick();

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<HelpBubbleCloser>& t);

private:
    bool autoHide_ = false;
};
