#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"
#include "game/Services/Data/LegacyEncyclopediaCategory.h"

class Encyclopedia;

// One category tab of the encyclopedia: a tap switches the window to its category.
class EncyclopediaTab : public engine::UIEventReceiver {
public:
    engine::Ref<Encyclopedia> encyclopedia;
    LegacyEncyclopediaCategory legacyCategory = LegacyEncyclopediaCategory::Animalia;

    void OnClick();

    void Awake() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<EncyclopediaTab>& t);
};
