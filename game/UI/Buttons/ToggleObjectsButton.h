#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Flips each of `targets` between shown and hidden when tapped.
class ToggleObjectsButton : public engine::UIEventReceiver {
public:
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<ToggleObjectsButton>& t);
};
