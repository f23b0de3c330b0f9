#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Data/Ability.h"

namespace Deeplume::Services::GameSaving {
class GameSaver;
class SavedGame;
}  // namespace Deeplume::Services::GameSaving
class AbilitySlot;
class GameDatabase;

// Which abilities are unlocked (the saved game) and which sit in the three equip slots (the preferences
// "AS1" to "AS3"), for the abilities window and the star use. A component of the game scene, on the hub's
// object. The slot widgets move abilities between `activeAbilities` and `inactiveAbilities` themselves.
class AbilityManager : public engine::Component {
public:
    static constexpr int kSlots = 3;
    using AbilityEvent = engine::CallbackList<const Ability&>;
    using AbilityManagerEvent = engine::CallbackList<>;

    // The names the three slots hold for this session: the stored ones that name an unlocked ability,
    // each at most once, within the usable slots; empty otherwise. A refused name is logged (when
    // `logRefusals`) and left in the store, so that a record still waiting for its merge loses nothing.
    using SlotNames = std::array<std::string, kSlots>;
    static SlotNames ReadSlotAssignments(const Deeplume::Services::GameSaving::SavedGame& saved,
                                         const std::vector<Ability>& abilities, bool logRefusals);
    // The preference key of a slot, 1 to 3: "AS1" ...
    static std::string SlotKey(int slotNumber);

    AbilityEvent OnAbilityUnlocked;
    AbilityManagerEvent OnThirdSlotUnlocked;

    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    // The database folder of content/, set in the scene.
    engine::AssetRef gameDatabase{"database"};
    // The slot widgets of the abilities window, by slot number, and the hint shown while abilities are
    // unlocked but none is equipped. The window tree hands them over when the scene leaves them empty.
    std::vector<engine::Ref<AbilitySlot>> abilitySlots;
    engine::Ref<engine::SceneObject> abilitySlotHint;
    // Equipped abilities, and unlocked ones in no slot; entries point into Abilities().
    std::vector<const Ability*> activeAbilities;
    std::vector<const Ability*> inactiveAbilities;

    // A copy of the database's abilities, in database order.
    const std::vector<Ability>& Abilities() const { return abilities_; }
    // The saved game lists the ability as unlocked.
    bool IsAbilityUnlocked(const Ability& ability) const;
    // The first ability with exactly that name, or nullptr.
    const Ability* GetAbilityByName(const std::string& name) const;
    void UnlockAbility(const Ability& ability, bool writeNow);
    void UnlockAbility(const std::string& name, bool writeNow);
    void UnlockThirdSlot();
    // The saved game allows the third slot.
    bool ThirdSlotUsable() const;
    // Shows the slot hint when abilities are unlocked but none is equipped, hides it otherwise.
    void RefreshSlotHint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<AbilityManager>& t);

private:
    void TakeWindowWidgets();
    void ShowSlotIcon(int slotIndex, const Ability* ability);
    void OnSavedGameAppended();
    void RegisterState();

    std::vector<Ability> abilities_;
    bool subscribed_ = false;
};
