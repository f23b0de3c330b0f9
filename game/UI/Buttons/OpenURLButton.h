#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Opens `TargetURL` (a web or store link) when tapped.
class OpenURLButton : public engine::UIEventReceiver {
public:
    std::string TargetURL;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<OpenURLButton>& t);
};
