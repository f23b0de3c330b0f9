#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/UI/Misc/LabelWarning.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
struct Ability;
class AbilityManager;
class GameManager;
class Ombrel;

// One of the abilities window's three equip slots. A tap cycles the unlocked abilities that sit in no
// slot through it and stores the choice under "AS1" to "AS3"; the third slot must be bought first.
class AbilitySlot : public engine::Component {
public:
    bool isInitialized = false;
    engine::Ref<GameManager> gameManager;
    engine::Ref<AbilityManager> abilityManager;
    engine::Ref<Ombrel> Ombrel_Instance;
    bool unlockableSlot = false;
    engine::Ref<engine::UISprite> abilitySprite;
    int slotNumber = 1;
    engine::Ref<engine::SceneObject> unlockButton;
    int slotPrice = 100;
    engine::Ref<engine::UILabel> PriceLbl;
    const Ability* selectedAbility = nullptr;
    LabelWarning warning;

    void Initialize();
    void GetAbilitySavedForThisSlot();
    void RefreshState();
    void OnClick();
    void OnThirdSlotUnlocked();
    // Empty: no icon; otherwise the ability's icon.
    void UpdateIconVisibility(const std::string& abilityName);
    void LoadNextAbility();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { warning.Update(); }

    static void Reflect(engine::TypeBuilder<AbilitySlot>& t);

private:
    bool Usable() const;
    void HideSlotLock();
    void DisplaySlotLock();
    bool subscribed_ = false;
};
