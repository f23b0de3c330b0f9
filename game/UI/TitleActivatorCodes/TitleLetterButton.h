#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class TitleActivatorCodesManager;

// A letter of the title that types itself, in lower case, into the hidden-code buffer when tapped.
class TitleLetterButton : public engine::UIEventReceiver {
public:
    engine::Ref<TitleActivatorCodesManager> activatorCodesManager;
    std::string letter;

    void OnClick();
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }

    static void Reflect(engine::TypeBuilder<TitleLetterButton>& t);
};
