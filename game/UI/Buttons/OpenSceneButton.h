#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Loads the scene `sceneName` in place of the current one when tapped.
class OpenSceneButton : public engine::UIEventReceiver {
public:
    std::string sceneName;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<OpenSceneButton>& t);
};
