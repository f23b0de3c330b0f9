#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class TitleActivatorCodesManager;

// A letter of the title that types itself, in lower case, into the hidden-code buffer when tapped.
class TitleLetterButton : public engine::Component {
public:
    engine::Ref<TitleActivatorCodesManager> activatorCodesManager;
    std::string letter;

    void OnClick();

    static void Reflect(engine::TypeBuilder<TitleLetterButton>& t);
};
