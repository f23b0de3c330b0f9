#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/Services/Data/Ability.h"
#include "game/UI/Misc/LabelWarning.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class AbilityManager;
class GameManager;

// The abilities window's detail panel: the tapped ability's icon, name, description and, while it is
// locked, its price and the buy control.
class AbilityInfo : public engine::Component {
public:
    static constexpr float kShakeOffset = 6.0f;  // UI units the refused buy control is punched by

    engine::Ref<GameManager> gameManager;
    engine::Ref<AbilityManager> abilityManager;
    Ability selectedAbility;
    engine::Ref<engine::UILabel> abilityTitle;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::SceneObject> abilityNavigator;
    engine::Ref<engine::UISprite> iconSprite;
    engine::Ref<engine::UISprite> iconBgrd;
    engine::Ref<engine::SceneObject> unlockButton;
    engine::Vector3 unlockBtnStartPos;
    engine::Tween btnTween;
    engine::Ref<engine::UILabel> priceLbl;
    engine::Ref<engine::UILabel> starBalanceLbl;
    int currentStarBalance = 0;
    engine::Ref<engine::UILabel> abilityDescription;
    int abilityPrice = 0;
    LabelWarning warning;

    void RefreshInfo();
    // The buy control.
    void UnlockAbility();
    void Close();
    void OnAbilityUnlocked(const Ability& unlocked);
    void ShowWarning();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { warning.Update(); }

    static void Reflect(engine::TypeBuilder<AbilityInfo>& t);

private:
    void Refuse();
    bool subscribed_ = false;
};
