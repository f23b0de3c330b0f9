#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/Services/Data/Ability.h"
#include "game/UI/Misc/LabelWarning.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class AbilityInfo;
class AbilityManager;
class GameManager;
class Localizer;
class Ombrel;

// One ability in the abilities window's list: its icon, localised name and either its price or a
// checkmark. A tap opens the detail panel on it.
class AbilityButton : public engine::Component {
public:
    static constexpr engine::Color kUnlockedColor{0.2627451f, 0.5686275f, 0.6431373f, 1.0f};
    static constexpr engine::Color kLockedColor{0.42745098f, 0.38431373f, 0.6156863f, 1.0f};

    engine::Ref<GameManager> gameManager;
    engine::Ref<AbilityManager> abilityManager;
    engine::Ref<Localizer> localizer;
    engine::Ref<Ombrel> Ombrel_Instance;
    Ability ability;
    bool initiated = false;
    engine::Transform* thisTransform = nullptr;
    engine::Vector3 refPosition;
    engine::Ref<AbilityInfo> abilityInfo;
    engine::Ref<engine::UILabel> abilityNameLbl;
    std::string lowerCaseName;
    std::string localizedTitle;
    engine::Ref<engine::UISprite> iconSprite;
    engine::Ref<engine::UISprite> iconBgrd;
    engine::Ref<engine::SceneObject> priceTag;
    engine::Ref<engine::UILabel> priceLbl;
    engine::Ref<engine::SceneObject> checkmark;
    bool abilityUnlocked = false;
    int currentStarBalance = 0;
    engine::Ref<engine::UILabel> balanceLabel;
    LabelWarning warning;

    void ActivateCorrectButton();
    void OnAbilityUnlocked(const Ability& unlocked);
    void OnClick();
    void ShowWarning();
    // The label's letter spacing and size for the active language (CJK scripts need tighter text).
    static void AdaptLabelToLanguage(engine::UILabel& label, int languageIndex);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { warning.Update(); }

    static void Reflect(engine::TypeBuilder<AbilityButton>& t);

private:
    bool subscribed_ = false;
};
