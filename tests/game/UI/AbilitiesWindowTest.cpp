/*
 * Checks the abilities window together with the manager, wallet and saved game behind it. A test
 * first fills in the unlocked abilities, slot count and stored assignments, then calls Start,
 * which builds the window tree and brings up the main menu, and then OpenWindow. From there it
 * taps buttons and slots by calling their handlers, steps time for the animations, and compares
 * the widgets with the manager's two ability lists, the preferences and the star balance.
 * Abilities are bought in two stages, a tap on the list and a buy control on the detail panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Windows/AbilityButton.h"
#include "game/UI/Windows/AbilityInfo.h"
#include "game/UI/Windows/AbilityNavigator.h"
#include "game/UI/Windows/AbilitySlot.h"

using Deeplume::Services::GameSaving::GameSaver;
using engine::PlayerPrefs;

namespace {

// The real window tree with the ability manager on the hub's object; `unlocked` and the preferences are
// in place before the manager reads them, as after a start with a saved game.
class AbilitiesWindowTest : public WindowsTest {
protected:
    void AddToScene(engine::SceneObject& manager) override {
        // The saved game is filled before the component is added, so the manager finds abilities
        // and slots when it starts. Changing the fixture's fields after Start has no effect on it.
        for (const std::string& name : unlocked) Saver().CurrentSavedGame().SaveAbility(name, 2, 0);
        Saver().CurrentSavedGame().UsableAbilitySlots = usableSlots;
        abilities = manager.AddComponent<AbilityManager>();
    }
    void SetUp() override {}  // each test names its saved game first, then calls Start
    void Start() {
        WindowsTest::SetUp();
        OnMainMenu();
    }
    static GameSaver& Saver() { return *GameSaver::Instance(); }
    void OpenWindow() {
        ui->ShowAbilities();
        // The wait lets the opening of the window run its course; the assertion then makes sure
        // that the menu really changed.
        Seconds(0.6f);
        ASSERT_EQ(ui->activeMenu, Menu::abilities);
    }
    // Slots are numbered from 1, matching the keys AS1 to AS3, while the vector counts from 0. A
    // number outside 1 to 3 is not checked here.
    AbilitySlot* Slot(int n) const { return abilities->abilitySlots[static_cast<size_t>(n - 1)].Get(); }
    // The list and the detail panel take turns being active, so the lookup must include inactive
    // objects or it would miss whichever is hidden.
    AbilityNavigator* Navigator() const { return world->FindObjectOfType<AbilityNavigator>(true); }
    AbilityInfo* Info() const { return world->FindObjectOfType<AbilityInfo>(true); }
    // Gives null for a name without a button. Buy uses the result unchecked, so it needs the name
    // of a listed ability.
    AbilityButton* Button(const std::string& ability) const {
        for (const auto& b : Navigator()->abilityButtons)
            if (b && b->ability.name == ability) return b.Get();
        return nullptr;
    }
    std::vector<std::string> Names(const std::vector<const Ability*>& list) const {
        std::vector<std::string> out;
        for (const Ability* a : list) out.push_back(a->name);
        return out;
    }
    // Taps the ability's button (it opens the detail panel), then the panel's buy control.
    void Buy(const std::string& ability) {
        Button(ability)->OnClick();
        Info()->UnlockAbility();
    }

    // These two are read once, while the scene is built, so they must be set before Start.
    std::vector<std::string> unlocked;
    int usableSlots = 1;
    AbilityManager* abilities = nullptr;
};

}  // namespace

// The stored assignments count only for unlocked abilities, each once, within the usable slots; whatever
// is refused stays stored as it was, so that a record still waiting for its merge loses nothing.
struct SlotCase {
    const char* what;
    int usableSlots;
    // Both lists need exactly three entries, since the test indexes them by slot; an empty string
    // means nothing stored or nothing equipped.
    std::vector<std::string> stored;  // AS1, AS2, AS3
    std::vector<std::string> slots;   // what each slot holds for the session
};
class SlotAssignmentTest : public AbilitiesWindowTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotAssignmentTest, StoredAssignmentsAreCheckedAndNeverRewritten) {
    const SlotCase& c = GetParam();
    unlocked = {"Magnet", "Stun", "Antidote"};
    usableSlots = c.usableSlots;
    // An empty entry leaves its key unset, and the later read falls back to an empty string, so
    // the same comparison covers both situations.
    for (int i = 0; i < 3; ++i)
        if (!c.stored[static_cast<size_t>(i)].empty())
            PlayerPrefs::SetString(AbilityManager::SlotKey(i + 1), c.stored[static_cast<size_t>(i)]);
    Start();
    // The manager's active list has no gaps, so empty slots are dropped before comparing. For "the
    // same ability twice" the slots Magnet, none, Stun become the list Magnet, Stun.
    std::vector<std::string> active;
    for (const std::string& name : c.slots)
        if (!name.empty()) active.push_back(name);
    EXPECT_EQ(Names(abilities->activeAbilities), active);
    // Every unlocked ability is in exactly one of the two lists.
    EXPECT_EQ(abilities->activeAbilities.size() + abilities->inactiveAbilities.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PlayerPrefs::GetString(AbilityManager::SlotKey(i + 1), ""),
                  c.stored[static_cast<size_t>(i)]);

    // The slot widgets show what the manager equipped.
    OpenWindow();
    // An empty slot has a null selectedAbility, which is turned into an empty name to match the
    // table.
    for (int n = 1; n <= 3; ++n) {
        const Ability* shown = Slot(n)->selectedAbility;
        EXPECT_EQ(shown ? shown->name : std::string(), c.slots[static_cast<size_t>(n - 1)]) << "slot " << n;
    }
}

// A usable count of 1 still serves slots 1 and 2; it is slot 3 that stays shut until the count is
// 3. Where an ability is stored twice the first slot keeps it, and a refused entry leaves its own
// slot empty without moving the later ones up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotAssignmentTest,
    ::testing::Values(
        SlotCase{"all good", 3, {"Magnet", "Stun", "Antidote"}, {"Magnet", "Stun", "Antidote"}},
        SlotCase{"third slot not bought", 1, {"Magnet", "Stun", "Antidote"}, {"Magnet", "Stun", ""}},
        SlotCase{"the same ability twice", 3, {"Magnet", "Magnet", "Stun"}, {"Magnet", "", "Stun"}},
        SlotCase{"not unlocked", 3, {"Shockwave", "", "Stun"}, {"", "", "Stun"}},
        SlotCase{"unknown name", 3, {"Ghost", "Magnet", ""}, {"", "Magnet", ""}}),
    [](const ::testing::TestParamInfo<SlotCase>& info) {
        // Test names may hold only letters, digits and underscores, so "not unlocked" becomes
        // not_unlocked. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A purchase is paid before it unlocks, and only with stars the wallet still holds: the balance noted
// at the tap is a first check, never the payment.
TEST_F(AbilitiesWindowTest, APurchaseUnlocksOnlyWhatTheWalletPaidFor) {
    Start();
    OpenWindow();
    // The rows share one saved game, so their order counts: Magnet is refused first and bought
    // last, because once unlocked it can no longer be refused for its price.
    struct Case {
        const char* ability;
        int balanceAtTap;
        int balanceAtBuy;  // stars spent elsewhere in between
        bool bought;
    } cases[] = {
        // The three buttons on show at the top of the list.
        {"SpeedBoost", 89, 89, false},  // price 90: short at the tap
        {"Magnet", 130, 30, false},     // price 120: the noted balance was spent since
        {"Antidote", 40, 40, true},     // price 40: exactly enough
        {"Magnet", 130, 130, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        PlayerPrefs::SetInt("Stars", c.balanceAtTap);
        AbilityButton* button = Button(c.ability);
        ASSERT_NE(button, nullptr);
        button->OnClick();
        EXPECT_FALSE(Navigator()->gameObject().activeSelf()) << "the panel replaces the list";
        EXPECT_FLOAT_EQ(ui->Ombrel_Instance->LastBalance, static_cast<float>(c.balanceAtTap));
        // Changing the balance between tap and purchase separates the two checks. In the first
        // Magnet row the noted 130 would cover the price of 120, but the wallet holds 30 by then.
        PlayerPrefs::SetInt("Stars", c.balanceAtBuy);
        Info()->UnlockAbility();
        EXPECT_EQ(Saver().CurrentSavedGame().IsAbilityUnlocked(c.ability), c.bought);
        // Only a completed purchase takes stars: the last row leaves 130 - 120 = 10, and a refusal
        // leaves the balance as it was.
        EXPECT_EQ(Wallet::Stars(), c.bought ? c.balanceAtBuy - button->ability.price : c.balanceAtBuy);
        if (c.bought) {
            EXPECT_FALSE(Info()->gameObject().activeSelf()) << "the panel closes on the unlock";
            EXPECT_TRUE(Navigator()->gameObject().activeSelf());
            EXPECT_TRUE(button->checkmark->activeSelf());
            EXPECT_FALSE(button->priceTag->activeSelf());
            EXPECT_EQ(button->iconBgrd->color(), AbilityButton::kUnlockedColor);
            // A new ability joins the end of the unequipped list; buying does not put it into a
            // slot.
            EXPECT_EQ(Names(abilities->inactiveAbilities).back(), c.ability);
        } else {
            EXPECT_EQ(Info()->priceLbl->color(), engine::Color::red());
            EXPECT_EQ(Info()->starBalanceLbl->color(), engine::Color::red());
            // Slightly more than the tenth of a second that the red lasts, so the colour has had
            // time to return.
            Seconds(0.15f);
            EXPECT_EQ(Info()->priceLbl->color(), engine::Color::white()) << "red for a tenth of a second";
            // A refusal leaves the panel open, so it is closed by hand to bring the list back for
            // the next row.
            Info()->Close();
        }
    }
    // Buying what is unlocked already does nothing, whatever the balance.
    PlayerPrefs::SetInt("Stars", 500);
    Buy("Antidote");
    EXPECT_EQ(Wallet::Stars(), 500);
}

TEST_F(AbilitiesWindowTest, TheRefusedBuyControlShakesAroundItsOwnPlace) {
    Start();
    OpenWindow();
    PlayerPrefs::SetInt("Stars", 0);
    Button("Supersense")->OnClick();
    engine::Transform& control = Info()->unlockButton->transform;
    // The resting place is noted before the first tap, while nothing is moving yet.
    engine::Vector3 rest = control.LocalPosition();
    // The taps come 0.05 s apart, before the previous shake has ended. A shake that took the
    // current position as its centre would drift further with each tap and break the limit.
    for (int tap = 0; tap < 3; ++tap) {
        Info()->UnlockAbility();
        Seconds(0.05f);
        engine::Vector3 now = control.LocalPosition();
        EXPECT_LE(std::abs(now.x - rest.x), AbilityInfo::kShakeOffset + 0.01f) << "tap " << tap;
        EXPECT_FLOAT_EQ(now.y, rest.y);
    }
    // Time for the last shake to finish, after which the control must be back exactly where it
    // began.
    Seconds(1.1f);
    EXPECT_EQ(control.LocalPosition(), rest);
}

TEST_F(AbilitiesWindowTest, TappingASlotCyclesTheUnequippedAbilitiesThroughIt) {
    unlocked = {"Magnet", "Stun"};
    PlayerPrefs::SetString("AS1", "Magnet");
    Start();
    OpenWindow();
    // An equipped slot shows its ability's sprite at full opacity; an empty one is made
    // transparent.
    EXPECT_EQ(Slot(1)->abilitySprite->spriteName(), "Magnet");
    EXPECT_FLOAT_EQ(Slot(1)->abilitySprite->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Slot(2)->abilitySprite->alpha(), 0.0f);

    // The tap swaps: Stun leaves the unequipped list for the slot and Magnet takes its place
    // there. With just two abilities a second tap therefore brings Magnet back.
    Slot(1)->OnClick();
    EXPECT_EQ(Slot(1)->selectedAbility->name, "Stun");
    EXPECT_EQ(PlayerPrefs::GetString("AS1", ""), "Stun");
    EXPECT_EQ(Names(abilities->activeAbilities), std::vector<std::string>{"Stun"});
    EXPECT_EQ(Names(abilities->inactiveAbilities), std::vector<std::string>{"Magnet"});
    Slot(1)->OnClick();
    EXPECT_EQ(Slot(1)->selectedAbility->name, "Magnet");
    EXPECT_EQ(Slot(1)->abilitySprite->spriteName(), "Magnet");

    Slot(2)->OnClick();  // Stun moves into slot 2: nothing is left to cycle
    Slot(2)->OnClick();
    EXPECT_EQ(Slot(2)->selectedAbility->name, "Stun");
    // The second tap found nothing unequipped, because Magnet sits in slot 1, so slot 2 must keep
    // Stun both on screen and in the preferences.
    EXPECT_EQ(PlayerPrefs::GetString("AS2", ""), "Stun");
    EXPECT_TRUE(abilities->inactiveAbilities.empty());
    Slot(1)->OnClick();
    EXPECT_EQ(Slot(1)->selectedAbility->name, "Magnet") << "no unequipped ability: nothing changes";
}

TEST_F(AbilitiesWindowTest, TheThirdSlotIsBoughtOnceForItsPrice) {
    unlocked = {"Magnet"};
    Start();
    OpenWindow();
    AbilitySlot* third = Slot(3);
    ASSERT_TRUE(third->unlockableSlot);
    EXPECT_TRUE(third->unlockButton->activeSelf());
    EXPECT_EQ(third->PriceLbl->text(), "100");

    // One star short: the price turns red for a moment, and neither the balance nor the slot count
    // changes.
    PlayerPrefs::SetInt("Stars", 99);
    third->OnClick();
    EXPECT_EQ(Wallet::Stars(), 99);
    EXPECT_EQ(third->PriceLbl->color(), engine::Color::red());
    EXPECT_EQ(Saver().CurrentSavedGame().UsableAbilitySlots, 1);
    Seconds(0.15f);
    EXPECT_EQ(third->PriceLbl->color(), engine::Color::white());

    // Exactly the price is enough and leaves 0. The count goes straight from 1 to 3, and
    // LastBalance holds the 100 from before the payment.
    PlayerPrefs::SetInt("Stars", 100);
    third->OnClick();
    EXPECT_EQ(Wallet::Stars(), 0);
    EXPECT_EQ(Saver().CurrentSavedGame().UsableAbilitySlots, 3);
    EXPECT_FLOAT_EQ(ui->Ombrel_Instance->LastBalance, 100.0f);
    Seconds(0.15f);
    EXPECT_FALSE(third->unlockButton->activeSelf()) << "the lock shrinks away";

    // The same tap handler now equips instead of buying, so the balance stays at 0.
    third->OnClick();  // now an equip slot like the others
    EXPECT_EQ(third->selectedAbility->name, "Magnet");
    EXPECT_EQ(PlayerPrefs::GetString("AS3", ""), "Magnet");
    EXPECT_EQ(Wallet::Stars(), 0);
}

TEST_F(AbilitiesWindowTest, TheListShowsThreeAbilitiesAndItsArrowsStopAtTheEnds) {
    Start();
    OpenWindow();
    AbilityNavigator* nav = Navigator();
    ASSERT_EQ(nav->totalAbilities, 8);
    // Collects the indices of the active buttons, so one comparison checks both how many are shown
    // and which ones.
    auto visible = [&] {
        std::vector<int> shown;
        for (size_t i = 0; i < nav->abilityButtonGOs.size(); ++i)
            if (nav->abilityButtonGOs[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    };
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(nav->upButtonDisabled);
    EXPECT_EQ(nav->upButton->color(), nav->navButtonOffColor);
    nav->ShowPreviousAbility();
    EXPECT_EQ(nav->currentAbility, 0) << "the top ignores the up arrow";

    // With 8 abilities and 3 on show, the first visible index can reach 8 - 3 = 5. Seven presses
    // are two more than needed, and the extra ones must do nothing.
    for (int i = 0; i < 7; ++i) nav->ShowNextAbility();
    EXPECT_EQ(nav->currentAbility, 5) << "the down arrow stops with the last ability at the bottom";
    EXPECT_TRUE(nav->downButtonDisabled);
    EXPECT_EQ(nav->downButton->color(), nav->navButtonOffColor);
    EXPECT_EQ(visible(), (std::vector<int>{5, 6, 7}));
    // One step back from the bottom must free the down arrow again.
    nav->ShowPreviousAbility();
    EXPECT_EQ(visible(), (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(nav->downButtonDisabled);
    // Lets the slide finish before positions are compared. With 4, 5 and 6 on show, button 5 is
    // the middle one and must rest at ab2Pos.
    Seconds(0.2f);
    EXPECT_EQ(nav->abilityButtonGOs[5]->transform.LocalPosition(), nav->ab2Pos);
    EXPECT_EQ(nav->abilityButtonGOs[4]->name, "StunButton");
}
