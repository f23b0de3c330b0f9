#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class Tutorial;

// A tutorial's navigation button: goes back to its page.
class TutoToPage : public engine::UIEventReceiver {
public:
    int pageIndex = 0;
    engine::Ref<Tutorial> tutorialScript;

    void OnClick();
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<TutoToPage>& t);
};
