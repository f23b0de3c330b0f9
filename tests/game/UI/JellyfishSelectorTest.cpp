/*
 * Drives the jellyfish shop window through the real window tree and checks what the player sees
 * against the roster and the saved star count. The fixture puts the roster in the scene,
 * OpenWindow brings the window up, and the tests then call the selector's button handlers
 * directly. Stars live in PlayerPrefs, so a test sets a balance there before buying and reads the
 * result through Wallet.
 */
#include <gtest/gtest.h>

#include <string>

#include "WindowsFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Player/JellyfishManager.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Windows/JellyfishSelector.h"

using Deeplume::Services::GameSaving::GameSaver;
using engine::PlayerPrefs;

namespace {

// The real window tree with the roster on the hub's object (no player: the roster only records).
class JellyfishSelectorTest : public WindowsTest {
protected:
    void AddToScene(engine::SceneObject& manager) override {
        roster = manager.AddComponent<JellyfishManager>();
    }
    // Has to run first in a test, since it fills in selector. The window is opened from the main
    // menu, and the 0.6 s let its slide end before anything is pressed.
    void OpenWindow() {
        OnMainMenu();
        ui->ShowJellyfishes();
        Seconds(0.6f);
        ASSERT_EQ(ui->activeMenu, Menu::jellyfishes);
        selector = world->FindObjectOfType<JellyfishSelector>(true);
        ASSERT_NE(selector, nullptr);
    }
    // A null reference counts as not shown, so the checks need no null test of their own.
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }

    // Both pointers are borrowed from the scene: roster is set by AddToScene, selector by
    // OpenWindow.
    JellyfishManager* roster = nullptr;
    JellyfishSelector* selector = nullptr;
};

}  // namespace

TEST_F(JellyfishSelectorTest, TheBarsSpreadMinusOneToOneOverTheirWidth) {
    OpenWindow();
    struct Case {
        float value;
        int width;
    } cases[] = {{-1.0f, 49}, {0.0f, 178}, {1.0f, 317}, {-0.9f, 54}, {0.5f, 248}, {-5.0f, 49}};
    // The widths do not lie on one straight line: halfway between 49 and 317 is 183, yet 0 gives
    // 178. A value below the range is held at its end, so -5 gives the same 49 as -1.
    for (const Case& c : cases) EXPECT_EQ(selector->BarWidth(c.value), c.width) << c.value;

    // The shown jellyfish's own values reach the bars, and its name the label.
    selector->ShowNextJellyfish();  // Kirimiru: size -0.6, speed 0.7
    EXPECT_EQ(selector->nameLabel->text(), "Kirimiru");
    // Compared through BarWidth, whose numbers are pinned above, so these two lines check only
    // that each value reaches its own bar.
    EXPECT_EQ(selector->sizeSprite->width(), selector->BarWidth(-0.6f));
    EXPECT_EQ(selector->speedSprite->width(), selector->BarWidth(0.7f));
}

TEST_F(JellyfishSelectorTest, TheArrowsWrapAroundTheRoster) {
    OpenWindow();
    EXPECT_EQ(selector->currentIndex, 0);
    EXPECT_EQ(selector->displayedJellyfish.name, "Karumoana");
    selector->ShowPreviousJellyfish();
    EXPECT_EQ(selector->displayedJellyfish.name, "Manawanui") << "back from the first shows the last";
    selector->ShowNextJellyfish();
    EXPECT_EQ(selector->displayedJellyfish.name, "Karumoana") << "on from the last shows the first";
}

TEST_F(JellyfishSelectorTest, BuyingAndChoosingAJellyfish) {
    OpenWindow();
    // The starter counts as unlocked whatever the saved game says; it is the one in use.
    EXPECT_FALSE(Shown(selector->unlockButton));
    EXPECT_FALSE(Shown(selector->selectButton));

    selector->ShowNextJellyfish();  // Kirimiru, 120 stars
    EXPECT_TRUE(Shown(selector->unlockButton));
    EXPECT_FALSE(Shown(selector->selectButton));
    EXPECT_EQ(selector->unlockPriceLabel->text(), "120");

    // One star short of the price of 120, the closest balance that must be refused.
    PlayerPrefs::SetInt("Stars", 119);
    selector->UnlockJellyfish();
    EXPECT_EQ(Wallet::Stars(), 119) << "too few stars: nothing happens";
    EXPECT_FALSE(roster->IsJellyfishUnlocked("Kirimiru"));

    PlayerPrefs::SetInt("Stars", 150);
    // The balance animation starts from the label's text; starting at 000 skips it, so 150 - 120 =
    // 30 can be read without waiting.
    selector->balanceLabel->SetText("000");
    selector->UnlockJellyfish();
    EXPECT_EQ(Wallet::Stars(), 30);
    EXPECT_TRUE(roster->IsJellyfishUnlocked("Kirimiru"));
    EXPECT_FALSE(Shown(selector->unlockButton));
    EXPECT_TRUE(Shown(selector->selectButton));
    EXPECT_EQ(selector->balanceLabel->text(), "030") << "from 000 the label is set at once";

    selector->SelectJellyfish();
    EXPECT_EQ(roster->selectedJellyfish->name, "Kirimiru");
    EXPECT_EQ(PlayerPrefs::GetString("SelectedJellyfish", ""), "Kirimiru");
    EXPECT_FALSE(Shown(selector->selectButton)) << "in use";

    // Bought already: a second buy takes nothing.
    selector->UnlockJellyfish();
    EXPECT_EQ(Wallet::Stars(), 30);

    // Back on the starter: selectable again, and still never for sale.
    selector->ShowPreviousJellyfish();
    EXPECT_FALSE(Shown(selector->unlockButton));
    EXPECT_TRUE(Shown(selector->selectButton));
}

TEST_F(JellyfishSelectorTest, TheBalanceCountsUpFromWhatTheLabelShows) {
    OpenWindow();
    selector->ShowNextJellyfish();
    PlayerPrefs::SetInt("Stars", 200);
    selector->balanceLabel->SetText("200");
    // The price is 120, so the label has to run from 200 to 080.
    selector->UnlockJellyfish();  // 80 left
    EXPECT_EQ(selector->balanceLabel->text(), "200");
    Seconds(0.15f);
    std::string midway = selector->balanceLabel->text();
    // Comparing as text gives the numeric order here because the label pads to three digits.
    EXPECT_TRUE(midway < "200" && midway > "080") << midway;
    Seconds(0.25f);
    EXPECT_EQ(selector->balanceLabel->text(), "080");
}
