#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// Shows one of its objects at a time and steps through them both ways, wrapping at the ends.
class AbilitySwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> abilities;
    int totalAbilities = 0;
    int currentAbility = 0;

    void ShowNextAbility();
    void ShowPreviousAbility();

    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<AbilitySwitcher>& t);

private:
    void Step(int by);
};
