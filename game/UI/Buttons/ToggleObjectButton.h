/*
 * Sends pointer clicks to OnClick, which is also registered as a message, so scene callbacks and
 * direct taps have the same effect.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Flips `target` between shown and hidden when tapped.
class ToggleObjectButton : public engine::UIEventReceiver {
public:
    engine::Ref<engine::SceneObject> target;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<ToggleObjectButton>& t);
};
