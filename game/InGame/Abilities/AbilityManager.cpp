/*
 * Keeps the unlocked abilities split into equipped and unequipped lists, built from the saved game
 * and the slot preferences. Awake copies the database, takes the slot widgets and sorts the
 * abilities. Later unlocks are written to the save first and enter the unequipped list only once
 * the save confirms them. Both lists hold pointers into `abilities_`, so that vector must not be
 * refilled or resized while they are in use. A change to the saved game rebuilds the unequipped
 * list and leaves the equipped one alone.
 */
#include "game/InGame/Abilities/AbilityManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UISprite.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Windows/AbilitySlot.h"
#include "game/UI/Windows/UserInterfaceTree.h"

using Deeplume::Services::GameSaving::GameSaver;
using Deeplume::Services::GameSaving::SavedGame;

namespace {
constexpr int kSavedAbilityLevel = 2;
}

void AbilityManager::Reflect(engine::TypeBuilder<AbilityManager>& t) {
    t.Field("gameDatabase", &AbilityManager::gameDatabase);
    t.Field("abilitySlots", &AbilityManager::abilitySlots);
    t.Field("abilitySlotHint", &AbilityManager::abilitySlotHint);
}

std::string AbilityManager::SlotKey(int slotNumber) {
    return "AS" + std::to_string(slotNumber);
}

AbilityManager::SlotNames AbilityManager::ReadSlotAssignments(const SavedGame& saved,
                                                              const std::vector<Ability>& abilities,
                                                              bool logRefusals) {
    SlotNames names;
    // Only the third slot depends on the save: a stored count of 0 or 1 still gives two usable
    // slots, and anything above 2 gives three.
    int usable = saved.UsableAbilitySlots > 2 ? 3 : 2;
    for (int slot = 1; slot <= kSlots; ++slot) {
        std::string key = SlotKey(slot);
        std::string name = engine::PlayerPrefs::GetString(key, "");
        if (name.empty()) continue;
        const char* refusal = nullptr;
        bool known =
            std::any_of(abilities.begin(), abilities.end(), [&](const Ability& a) { return a.name == name; });
        // The first reason that applies is the one logged. Duplicates are compared only with names
        // already accepted, so the lower slot wins: with the same valid name in AS1 and AS2, slot
        // 1 keeps it and slot 2 stays empty.
        if (slot > usable)
            refusal = "the slot is not bought";
        else if (!known)
            refusal = "no such ability";
        else if (!saved.IsAbilityUnlocked(name))
            refusal = "the ability is not unlocked";
        else if (std::find(names.begin(), names.end(), name) != names.end())
            refusal = "the ability is in another slot";
        if (refusal) {
            if (logRefusals)
                engine::Log::Warningf("AbilityManager: {0} ignored this session ({1}).", key, refusal);
            continue;
        }
        // Slot numbers start at 1 and array indexes at 0, so "AS3" lands in names[2].
        names[static_cast<size_t>(slot - 1)] = name;
    }
    return names;
}

void AbilityManager::Awake() {
    gameSaver = GameSaver::Instance();
    const GameDatabase& database = SharedGameDatabase::Get(gameDatabase.name);
    if (database.abilities.empty()) engine::Log::Error("AbilityManager: gameData est Null");
    // The copy has to be complete before the loops below store addresses of its elements.
    abilities_ = database.abilities;
    TakeWindowWidgets();
    for (int i = 0; i < kSlots; ++i) ShowSlotIcon(i, nullptr);
    // Registered ahead of the early returns, so the state can also be inspected when there is no
    // saver or nothing is unlocked.
    RegisterState();

    GameSaver* saver = gameSaver.Get();
    if (!saver) return;
    const SavedGame& saved = saver->CurrentSavedGame();
    // Every unlocked ability starts out as unequipped; the slot loop further down then moves the
    // assigned ones across, which keeps an ability from being in both lists.
    for (const Ability& a : abilities_)
        if (saved.IsAbilityUnlocked(a.name)) inactiveAbilities.push_back(&a);
    if (inactiveAbilities.empty()) return;

    SlotNames names = ReadSlotAssignments(saved, abilities_, true);
    for (int i = 0; i < kSlots; ++i) {
        const Ability* a = GetAbilityByName(names[static_cast<size_t>(i)]);
        if (!a) continue;
        ShowSlotIcon(i, a);
        activeAbilities.push_back(a);
        std::erase(inactiveAbilities, a);
    }
}

void AbilityManager::TakeWindowWidgets() {
    // The slots live in the window tree, a template the scene cannot point into.
    UserInterfaceTree* tree = world().FindObjectOfType<UserInterfaceTree>(true);
    if (!tree) return;
    // Widgets set in the scene take precedence; the tree only fills what is still empty.
    if (abilitySlots.empty()) abilitySlots = tree->refs.abilitySlots;
    if (!abilitySlotHint) abilitySlotHint = tree->refs.abilitySlotHint;
}

// A null ability reaches the widget as an empty name. Indexes without a widget are ignored, so
// callers can loop over kSlots even when fewer widgets exist.
void AbilityManager::ShowSlotIcon(int slotIndex, const Ability* ability) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= abilitySlots.size()) return;
    AbilitySlot* slot = abilitySlots[static_cast<size_t>(slotIndex)].Get();
    if (!slot) return;
    slot->UpdateIconVisibility(ability ? ability->name : std::string());
}

void AbilityManager::OnEnable() {
    // The flag keeps a repeated enable from adding the listener twice.
    if (GameSaver* saver = gameSaver.Get(); saver && !subscribed_) {
        saver->OnSavedGameAppended.Add(this, &AbilityManager::OnSavedGameAppended);
        subscribed_ = true;
    }
}

void AbilityManager::OnDisable() {
    if (GameSaver* saver = gameSaver.Get(); saver && subscribed_) {
        saver->OnSavedGameAppended.Remove(this, &AbilityManager::OnSavedGameAppended);
        subscribed_ = false;
    }
}

// An empty ability list in the save leaves both lists as they are. Otherwise the unequipped list
// is rebuilt in database order from what the save now unlocks, minus what is equipped.
void AbilityManager::OnSavedGameAppended() {
    GameSaver* saver = gameSaver.Get();
    if (!saver || saver->CurrentSavedGame().Abilities.empty()) return;
    const SavedGame& saved = saver->CurrentSavedGame();
    inactiveAbilities.clear();
    for (const Ability& a : abilities_) {
        // Comparing addresses is enough here because the equipped entries point into the same
        // vector.
        bool equipped =
            std::find(activeAbilities.begin(), activeAbilities.end(), &a) != activeAbilities.end();
        if (saved.IsAbilityUnlocked(a.name) && !equipped) inactiveAbilities.push_back(&a);
    }
}

bool AbilityManager::IsAbilityUnlocked(const Ability& ability) const {
    GameSaver* saver = gameSaver.Get();
    return saver && saver->CurrentSavedGame().IsAbilityUnlocked(ability.name);
}

bool AbilityManager::ThirdSlotUsable() const {
    GameSaver* saver = gameSaver.Get();
    return saver && saver->CurrentSavedGame().UsableAbilitySlots > 2;
}

const Ability* AbilityManager::GetAbilityByName(const std::string& name) const {
    for (const Ability& a : abilities_)
        if (a.name == name) return &a;
    return nullptr;
}

void AbilityManager::UnlockAbility(const std::string& name, bool writeNow) {
    if (const Ability* a = GetAbilityByName(name)) UnlockAbility(*a, writeNow);
}

// Does nothing for an ability that is already unlocked, so a repeated call neither adds a second
// list entry nor raises the event again.
void AbilityManager::UnlockAbility(const Ability& ability, bool writeNow) {
    GameSaver* saver = gameSaver.Get();
    if (!saver || IsAbilityUnlocked(ability)) return;
    // Our own record, so that the lists hold pointers into Abilities() only.
    const Ability* own = GetAbilityByName(ability.name);
    if (!own) return;
    saver->SaveAbility(own->name, kSavedAbilityLevel, 0, writeNow);
    if (!saver->CurrentSavedGame().IsAbilityUnlocked(own->name)) return;  // the record refused it
    inactiveAbilities.push_back(own);
    if (!inactiveAbilities.empty() && activeAbilities.empty() && abilitySlotHint)
        abilitySlotHint->SetActive(true);
    // Raised last, so listeners already find the ability in the save and in the unequipped list.
    OnAbilityUnlocked.Raise(*own);
}

void AbilityManager::UnlockThirdSlot() {
    GameSaver* saver = gameSaver.Get();
    // The event depends on the saver returning true; a refused write stays silent.
    if (saver && saver->SaveUsableAbilitySlots(kSlots, true)) OnThirdSlotUnlocked.Raise();
}

void AbilityManager::RefreshSlotHint() {
    if (abilitySlotHint) abilitySlotHint->SetActive(activeAbilities.empty() && !inactiveAbilities.empty());
}

void AbilityManager::RegisterState() {
    // The lambda reads the lists when it is called, not when it is registered, so a snapshot shows
    // later equips too. Without a saver the slot count is reported as 0.
    engine::StateSnapshot::Register("AbilityManager", this, [this] {
        auto names = [](const std::vector<const Ability*>& list) {
            nlohmann::json out = nlohmann::json::array();
            for (const Ability* a : list) out.push_back(a->name);
            return out;
        };
        GameSaver* saver = gameSaver.Get();
        return nlohmann::json{
            {"activeAbilities", names(activeAbilities)},
            {"inactiveAbilities", names(inactiveAbilities)},
            {"UsableAbilitySlots", saver ? saver->CurrentSavedGame().UsableAbilitySlots : 0}};
    });
}
