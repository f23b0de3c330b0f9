/*
 * Drives the jellyfish window: the arrows move currentIndex through the manager's displayable
 * list, and DisplayJellyfish copies that entry into displayedJellyfish, from which the buttons,
 * picture and bars are drawn. Buying takes the stars first and then asks the manager for the
 * unlock; the window itself changes in OnJellyfishUnlocked, which the manager's event calls. The
 * event is listened to only while the window is enabled, so OnEnable refreshes the buttons to
 * catch up with what happened in between.
 */
#include "game/UI/Windows/JellyfishSelector.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/JellyfishManager.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Misc/JellyfishPortraits.h"

namespace {
constexpr float kBalanceCountTime = 0.3f;
}

void JellyfishSelector::Reflect(engine::TypeBuilder<JellyfishSelector>& t) {
    t.Field("jellyfishSprite", &JellyfishSelector::jellyfishSprite);
    t.Field("nameLabel", &JellyfishSelector::nameLabel);
    t.Field("previousJellyfishArrow", &JellyfishSelector::previousJellyfishArrow);
    t.Field("nextJellyfishArrow", &JellyfishSelector::nextJellyfishArrow);
    t.Field("sizeSprite", &JellyfishSelector::sizeSprite);
    t.Field("speedSprite", &JellyfishSelector::speedSprite);
    t.Field("resistanceSprite", &JellyfishSelector::resistanceSprite);
    t.Field("brightnessSprite", &JellyfishSelector::brightnessSprite);
    t.Field("lifetimeSprite", &JellyfishSelector::lifetimeSprite);
    t.Field("barMaxWidth", &JellyfishSelector::barMaxWidth);
    t.Field("barMinWidth", &JellyfishSelector::barMinWidth);
    t.Field("barMargin", &JellyfishSelector::barMargin);
    t.Field("unlockButton", &JellyfishSelector::unlockButton);
    t.Field("unlockPriceLabel", &JellyfishSelector::unlockPriceLabel);
    t.Field("selectButton", &JellyfishSelector::selectButton);
    t.Field("balanceLabel", &JellyfishSelector::balanceLabel);
    t.Message("ShowPreviousJellyfish", &JellyfishSelector::ShowPreviousJellyfish);
    t.Message("ShowNextJellyfish", &JellyfishSelector::ShowNextJellyfish);
    t.Message("SelectJellyfish", &JellyfishSelector::SelectJellyfish);
    t.Message("UnlockJellyfish", &JellyfishSelector::UnlockJellyfish);
}

void JellyfishSelector::Awake() {
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) jellyfishManager = hub->GetComponent<JellyfishManager>();
    gameSaver = Deeplume::Services::GameSaving::GameSaver::Instance();
}

void JellyfishSelector::OnEnable() {
    // A token of 0 means not subscribed, which keeps a second enable from adding the handler
    // twice.
    if (JellyfishManager* roster = jellyfishManager.Get(); roster && !unlockToken_)
        unlockToken_ =
            roster->OnJellyfishUnlocked.Add([this](const Jellyfish& j) { OnJellyfishUnlocked(j); }, this);
    if (!isInitialized)
        Initialize();
    else
        RefreshSelectability();
    // The window opens on the balance as it is; only a purchase made in it counts the label down.
    UpdateBalanceLabel(static_cast<float>(std::min(Wallet::Stars(), Wallet::MaxBalance)));
}

void JellyfishSelector::OnDisable() {
    if (JellyfishManager* roster = jellyfishManager.Get(); roster && unlockToken_)
        roster->OnJellyfishUnlocked.Remove(unlockToken_);
    unlockToken_ = 0;
}

void JellyfishSelector::Initialize() {
    // The portraits come before DisplayJellyfish, since RefreshCharacteristics leaves the picture
    // off for a name that has none.
    if (JellyfishManager* roster = jellyfishManager.Get())
        JellyfishPortraits::Render(world(), roster->displayableJellyfishes);
    GetSavedJellyfishIndex();
    DisplayJellyfish(currentIndex);
    isInitialized = true;
}

int JellyfishSelector::RosterSize() const {
    JellyfishManager* roster = jellyfishManager.Get();
    return roster ? static_cast<int>(roster->displayableJellyfishes.size()) : 0;
}

void JellyfishSelector::GetSavedJellyfishIndex() {
    JellyfishManager* roster = jellyfishManager.Get();
    if (!roster) return;
    std::string saved = roster->GetSavedJellyfishName();
    const auto& list = roster->displayableJellyfishes;
    // When the saved name is not in the list, currentIndex stays as it was.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == saved) {
            currentIndex = static_cast<int>(i);
            return;
        }
}

void JellyfishSelector::DisplayJellyfish(int index) {
    JellyfishManager* roster = jellyfishManager.Get();
    // An index out of range leaves the previous jellyfish on display.
    if (!roster || index < 0 || index >= RosterSize()) return;
    // This is a copy, so a later change to the roster's entry is not seen until the jellyfish is
    // displayed again.
    displayedJellyfish = roster->displayableJellyfishes[static_cast<size_t>(index)];
    RefreshSelectability();
    RefreshCharacteristics();
}

void JellyfishSelector::ShowPreviousJellyfish() {
    int n = RosterSize();
    if (n == 0) return;
    // Adding n before the remainder wraps backwards without a negative result: with 5 jellyfish,
    // index 0 goes to (0 - 1 + 5) % 5 = 4. The check for an empty roster above also prevents a
    // division by zero.
    currentIndex = (currentIndex - 1 + n) % n;
    DisplayJellyfish(currentIndex);
}

void JellyfishSelector::ShowNextJellyfish() {
    int n = RosterSize();
    if (n == 0) return;
    currentIndex = (currentIndex + 1) % n;
    DisplayJellyfish(currentIndex);
}

bool JellyfishSelector::IsUnlocked(const std::string& name) const {
    JellyfishManager* roster = jellyfishManager.Get();
    // The starter counts as unlocked even without a manager or a record of it.
    return name == Starter || (roster && roster->IsJellyfishUnlocked(name));
}

void JellyfishSelector::SelectJellyfish() {
    JellyfishManager* roster = jellyfishManager.Get();
    if (!roster || currentIndex < 0 ||
        currentIndex >= static_cast<int>(roster->Database().jellyfishes.size()))
        return;
    const Jellyfish& chosen = roster->Database().jellyfishes[static_cast<size_t>(currentIndex)];
    // The control shows only for unlocked ones; a tap that reaches it otherwise changes nothing.
    if (!IsUnlocked(chosen.name)) return;
    // The jellyfish already in use is not switched to again.
    if (roster->selectedJellyfish && roster->selectedJellyfish->name == chosen.name) return;
    roster->SwitchJellyfish(chosen);
    if (selectButton) selectButton->SetActive(false);
}

void JellyfishSelector::UnlockJellyfish() {
    JellyfishManager* roster = jellyfishManager.Get();
    // An empty name means nothing has been displayed yet; together with the unlocked check it
    // keeps stars from being taken for nothing or twice.
    if (!roster || displayedJellyfish.name.empty() || IsUnlocked(displayedJellyfish.name)) return;
    int price = displayedJellyfish.price;
    // The stars leave the wallet before the unlock is asked for, so a handler run during the
    // unlock reads the reduced balance.
    if (Wallet::Stars() < price || !Wallet::ConsumeStars(price)) return;
    // A record that refuses the unlock gives the stars back: nothing is paid for nothing.
    if (!roster->UnlockJellyfish(displayedJellyfish, true)) {
        engine::Log::Warning("JellyfishSelector: the unlock of " + displayedJellyfish.name +
                             " was refused; the stars are given back.");
        Wallet::AddStars(price);
    }
}

void JellyfishSelector::OnJellyfishUnlocked(const Jellyfish& unlocked) {
    // An unlock of some other jellyfish changes neither the buttons shown here nor the balance
    // label.
    if (unlocked.name != displayedJellyfish.name) return;
    DisplayJellyfishAvailability();
    engine::AudioSystem::Get().Play("Birth");
    MoveBalanceLabel();
}

// Swaps the unlock button for the select button after an unlock. Unlike RefreshSelectability, it
// does not ask whether the jellyfish is in use.
void JellyfishSelector::DisplayJellyfishAvailability() {
    if (unlockButton && unlockButton->activeSelf()) unlockButton->SetActive(false);
    if (selectButton && !selectButton->activeSelf()) selectButton->SetActive(true);
}

// Picks one of three states: a locked jellyfish shows the unlock button and its price, an unlocked
// one shows the select button, and the one in use shows neither.
void JellyfishSelector::RefreshSelectability() {
    JellyfishManager* roster = jellyfishManager.Get();
    if (IsUnlocked(displayedJellyfish.name)) {
        if (unlockButton) unlockButton->SetActive(false);
        bool inUse =
            roster && roster->selectedJellyfish && roster->selectedJellyfish->name == displayedJellyfish.name;
        if (selectButton) selectButton->SetActive(!inUse);
        return;
    }
    if (selectButton) selectButton->SetActive(false);
    if (unlockButton) unlockButton->SetActive(true);
    if (engine::UILabel* label = unlockPriceLabel.Get())
        label->SetText(std::to_string(displayedJellyfish.price));
}

// Maps a characteristic from the range -1 to 1 onto a width. With a barMaxWidth of 200 and a
// barMargin of 10, -1 gives 10, 0 gives 110 and 1 gives 210. Results under barMinWidth are raised
// to it, but there is no upper limit, so a value above 1 makes a bar longer than the full one.
int JellyfishSelector::BarWidth(float value) const {
    double width = (static_cast<double>(value) + 1.0) * 0.5 * barMaxWidth + barMargin;
    return std::max(engine::UIText::RoundHalfToEven(width), barMinWidth);
}

void JellyfishSelector::RefreshCharacteristics() {
    const Jellyfish& j = displayedJellyfish;
    if (engine::UISprite* picture = jellyfishSprite.Get()) {
        // The picture is rendered from the model when the window first opens; without it the frame
        // stays empty rather than naming a sprite that does not exist.
        bool has = JellyfishPortraits::Has(j.name);
        picture->SetEnabled(has);
        if (has) {
            picture->SetAtlas(JellyfishPortraits::Atlas);
            picture->SetSpriteName(j.name);
        }
    }
    if (engine::UILabel* label = nameLabel.Get()) label->SetText(j.name);
    // Pairing each sprite with its value lets one loop size all the bars and skip those not set.
    const std::pair<engine::UISprite*, float> bars[] = {{sizeSprite.Get(), j.size},
                                                        {speedSprite.Get(), j.speed},
                                                        {resistanceSprite.Get(), j.resistance},
                                                        {brightnessSprite.Get(), j.brightness},
                                                        {lifetimeSprite.Get(), j.lifetime}};
    for (const auto& [bar, value] : bars)
        if (bar) bar->SetWidth(BarWidth(value));
}

// Counts the label from the number it shows to the wallet's balance, capped at MaxBalance as in
// OnEnable. After a purchase of 100 with "350" on the label and 250 in the wallet, it runs from
// 350 down to 250 in 0.3 seconds.
void JellyfishSelector::MoveBalanceLabel() {
    engine::UILabel* label = balanceLabel.Get();
    if (!label) return;
    int target = std::min(Wallet::Stars(), Wallet::MaxBalance);
    const std::string& text = label->text();
    int start = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), start);
    // The whole text must be a number. from_chars stops at the first other character and still
    // stores what it read, so "12a" would leave 12 in start; it is put back to 0.
    if (ec != std::errc() || end != text.data() + text.size()) start = 0;
    // A count still running is stopped first, or two tweens would write to the same label.
    balanceTween_.Kill();
    // With no usable starting number, or a label at zero, the balance is set at once instead of
    // counted.
    if (start < 1) {
        UpdateBalanceLabel(static_cast<float>(target));
        return;
    }
    balanceTween_ = engine::Tween::Value(static_cast<float>(start), static_cast<float>(target),
                                         kBalanceCountTime, [this](float v) { UpdateBalanceLabel(v); })
                        .SetUpdate(true)
                        .SetTarget(label);
}

void JellyfishSelector::UpdateBalanceLabel(float value) {
    // The tween passes fractions, so each value is rounded to a whole number, with halves going to
    // the even one: 298.5 shows as 298 and 299.5 as 300.
    if (engine::UILabel* label = balanceLabel.Get())
        label->SetText(engine::UIText::ThreeDigits(engine::UIText::RoundHalfToEven(value)));
}
