#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// A debug control that removes itself as soon as it is created: the shader test scene is not shipped.
class ShaderTestButton : public engine::UIEventReceiver {
public:
    void Awake() override;
    void OnClick();
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<ShaderTestButton>& t);
};
