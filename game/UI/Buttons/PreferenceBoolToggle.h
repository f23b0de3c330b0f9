#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

// Flips the boolean preference `key` (false when missing) when tapped.
class PreferenceBoolToggle : public engine::UIEventReceiver {
public:
    std::string key;

    void OnClick();

    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<PreferenceBoolToggle>& t);
};
