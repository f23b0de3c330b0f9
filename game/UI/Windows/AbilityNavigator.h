#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class AbilityButton;
class AbilityInfo;
class AbilityManager;

// The abilities window's list: one button per ability, three shown at a time, stepped by two arrows.
class AbilityNavigator : public engine::Component {
public:
    static constexpr int kVisible = 3;

    engine::Ref<AbilityManager> abilityManager;
    int totalAbilities = 0;
    int currentAbility = 0;  // index of the top visible button
    engine::Ref<engine::UISprite> upButton;
    engine::Ref<engine::UISprite> downButton;
    engine::Color navButtonOffColor{1.0f, 1.0f, 1.0f, 0.25f};
    engine::Vector3 ab2Pos{0.0f, -111.0f, 0.0f};
    engine::Vector3 ab3Pos{0.0f, -222.0f, 0.0f};
    bool upButtonDisabled = false;
    bool downButtonDisabled = false;
    std::string abilityButtonTemplate = "AbilityButton";
    engine::Ref<AbilityInfo> abilityInfo;
    engine::Ref<engine::UILabel> balanceLabel;
    std::vector<engine::Ref<AbilityButton>> abilityButtons;
    std::vector<engine::Ref<engine::SceneObject>> abilityButtonGOs;

    void Setup();
    void ShowNextAbility();
    void ShowPreviousAbility();
    void DisplayAbilities(bool showingNext);
    void PlaceButtons();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<AbilityNavigator>& t);

private:
    void SetArrow(engine::UISprite* arrow, bool enabled, bool& disabledFlag);
    void ShowButton(int index, bool shown);
    void Place(bool log);
    // The last index the top of the list can take.
    int LastTop() const;
};
