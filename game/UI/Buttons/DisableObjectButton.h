/*
 * Routes pointer clicks into OnClick, the method also registered as a message, so both ways of
 * triggering the button act alike.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Hides `target` when tapped.
class DisableObjectButton : public engine::UIEventReceiver {
public:
    engine::Ref<engine::SceneObject> target;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<DisableObjectButton>& t);
};
