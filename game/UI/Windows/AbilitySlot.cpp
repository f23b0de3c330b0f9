/*
 * Runs one equip slot from opening to tap: Awake finds the managers, the first OnEnable reads the
 * saved ability, and each OnEnable brings the lock of an unlockable slot up to date. A tap then
 * either swaps in the next idle ability or tries to buy the slot. Slots draw on the manager's
 * activeAbilities and inactiveAbilities lists, so an ability taken by one is no longer on offer to
 * the others. Buying is split in two: OnClick pays and tells the manager, while
 * OnThirdSlotUnlocked plays the sound and shrinks the lock away.
 */
#include "game/UI/Windows/AbilitySlot.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Misc/AbilityIcons.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kLockShrinkTime = 0.1f;
}

void AbilitySlot::Reflect(engine::TypeBuilder<AbilitySlot>& t) {
    t.Field("unlockableSlot", &AbilitySlot::unlockableSlot);
    t.Field("abilitySprite", &AbilitySlot::abilitySprite);
    t.Field("slotNumber", &AbilitySlot::slotNumber);
    t.Field("unlockButton", &AbilitySlot::unlockButton);
    t.Field("slotPrice", &AbilitySlot::slotPrice);
    t.Field("PriceLbl", &AbilitySlot::PriceLbl);
    t.Message("OnClick", &AbilitySlot::OnClick);
}

void AbilitySlot::Awake() {
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) {
        abilityManager = hub->GetComponent<AbilityManager>();
        Ombrel_Instance = hub->Ombrel_Instance;
    }
}

void AbilitySlot::OnEnable() {
    AbilityManager* manager = abilityManager.Get();
    // Only the last slot listens for the unlock, and subscribed_ keeps a repeated enable from
    // adding the handler twice.
    if (slotNumber == AbilityManager::kSlots && manager && !subscribed_) {
        manager->OnThirdSlotUnlocked.Add(this, &AbilitySlot::OnThirdSlotUnlocked);
        subscribed_ = true;
    }
    if (!isInitialized) Initialize();
    RefreshState();
}

void AbilitySlot::OnDisable() {
    if (AbilityManager* manager = abilityManager.Get(); manager && subscribed_)
        manager->OnThirdSlotUnlocked.Remove(this, &AbilitySlot::OnThirdSlotUnlocked);
    subscribed_ = false;
}

void AbilitySlot::Initialize() {
    GetAbilitySavedForThisSlot();
    isInitialized = true;
}

void AbilitySlot::GetAbilitySavedForThisSlot() {
    AbilityManager* manager = abilityManager.Get();
    auto* saver = Deeplume::Services::GameSaving::GameSaver::Instance();
    // Slot numbers start at 1 and the names array at 0, so slot 3 reads names[2]; the range check
    // keeps that index inside the array.
    if (!manager || !saver || slotNumber < 1 || slotNumber > AbilityManager::kSlots) return;
    // The manager's own reading: what it equipped at start is what this slot shows.
    AbilityManager::SlotNames names =
        AbilityManager::ReadSlotAssignments(saver->CurrentSavedGame(), manager->Abilities(), false);
    // A name the manager cannot resolve leaves selectedAbility as it was, which is null on a fresh
    // slot.
    if (const Ability* a = manager->GetAbilityByName(names[static_cast<size_t>(slotNumber - 1)]))
        selectedAbility = a;
}

// Slots below kSlots need no purchase; the last one counts as locked when there is no manager to
// ask.
bool AbilitySlot::Usable() const {
    AbilityManager* manager = abilityManager.Get();
    return slotNumber < AbilityManager::kSlots || (manager && manager->ThirdSlotUsable());
}

void AbilitySlot::RefreshState() {
    if (!unlockableSlot) return;
    if (Usable()) {
        HideSlotLock();
        return;
    }
    if (engine::UILabel* label = PriceLbl.Get()) label->SetText(std::to_string(slotPrice));
    DisplaySlotLock();
}

void AbilitySlot::HideSlotLock() {
    if (unlockButton) unlockButton->SetActive(false);
}

void AbilitySlot::DisplaySlotLock() {
    UpdateIconVisibility({});
    if (unlockButton) {
        // OnThirdSlotUnlocked shrinks the lock to a scale of 0.01, so full size is restored before
        // it is shown.
        unlockButton->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        unlockButton->SetActive(true);
    }
}

void AbilitySlot::OnClick() {
    if (Usable()) {
        LoadNextAbility();
        return;
    }
    if (Wallet::Stars() >= slotPrice) {
        int balance = Wallet::Stars();
        // The wallet decides: the balance read above may be spent by the time the stars are taken.
        if (Wallet::ConsumeStars(slotPrice)) {
            // The balance from before the purchase is stored: with 250 stars and a price of 100,
            // LastBalance becomes 250, not 150.
            if (Ombrel* play = Ombrel_Instance.Get()) play->LastBalance = static_cast<float>(balance);
            if (AbilityManager* manager = abilityManager.Get()) manager->UnlockThirdSlot();
            GameManager* hub = gameManager.Get();
            if (hub && hub->userInterfaceController) hub->userInterfaceController->RefreshStarsLabels();
            return;
        }
    }
    // Reached both when the stars are too few and when the wallet refuses to take them.
    warning.Show({PriceLbl.Get()});
}

void AbilitySlot::OnThirdSlotUnlocked() {
    engine::AudioSystem::Get().Play("Birth");
    UpdateIconVisibility({});
    engine::SceneObject* lock = unlockButton.Get();
    if (!lock) return;
    // The callback runs after the shrink, when the lock may be gone, so it holds a Ref and tests
    // it first.
    engine::Ref<engine::SceneObject> ref = lock;
    engine::Tween::Scale(lock->transform, 0.01f, kLockShrinkTime).SetUpdate(true).OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

void AbilitySlot::UpdateIconVisibility(const std::string& abilityName) {
    engine::UISprite* icon = abilitySprite.Get();
    if (!icon) return;
    if (abilityName.empty()) {
        icon->SetAlpha(0.0f);
        return;
    }
    AbilityIcons::Paint();
    icon->SetAtlas(AbilityIcons::Atlas);
    icon->SetSpriteName(abilityName);
    icon->SetAlpha(1.0f);
}

void AbilitySlot::LoadNextAbility() {
    AbilityManager* manager = abilityManager.Get();
    // With nothing idle there is nothing to swap in, and the slot keeps its present ability.
    if (!manager || manager->inactiveAbilities.empty()) return;
    if (manager->abilitySlotHint && manager->abilitySlotHint->activeSelf())
        manager->abilitySlotHint->SetActive(false);
    if (selectedAbility) {
        std::erase(manager->activeAbilities, selectedAbility);
        // The old ability joins the back of the queue before the front is taken, so taps go round
        // them all: with A equipped and B, C idle, the queue becomes B, C, A, then B is equipped
        // and C, A remain.
        manager->inactiveAbilities.push_back(selectedAbility);
    }
    selectedAbility = manager->inactiveAbilities.front();
    manager->inactiveAbilities.erase(manager->inactiveAbilities.begin());
    manager->activeAbilities.push_back(selectedAbility);
    engine::PlayerPrefs::SetString(AbilityManager::SlotKey(slotNumber), selectedAbility->name);
    UpdateIconVisibility(selectedAbility->name);
}
