/*
 * Runs the detail panel for the ability picked in the list, from opening to purchase. The row
 * writes `selectedAbility` and the star balance before activating the panel; OnEnable then
 * subscribes to the unlock event, animates the panel in and fills it through RefreshInfo.
 * UnlockAbility takes the stars and asks the manager to unlock, or refuses with a shake and a
 * warning. The unlock event closes the panel, and OnDisable brings the list back.
 */
#include "game/UI/Windows/AbilityInfo.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Color.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Misc/AbilityIcons.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kGrowFrom = 0.9f;
constexpr float kGrowTime = 0.2f;
constexpr float kShakeTime = 1.0f;
constexpr int kShakeVibrato = 6;
}  // namespace

void AbilityInfo::Reflect(engine::TypeBuilder<AbilityInfo>& t) {
    t.Field("abilityTitle", &AbilityInfo::abilityTitle);
    t.Field("abilityNavigator", &AbilityInfo::abilityNavigator);
    t.Field("iconSprite", &AbilityInfo::iconSprite);
    t.Field("iconBgrd", &AbilityInfo::iconBgrd);
    t.Field("unlockButton", &AbilityInfo::unlockButton);
    t.Field("priceLbl", &AbilityInfo::priceLbl);
    t.Field("starBalanceLbl", &AbilityInfo::starBalanceLbl);
    t.Field("abilityDescription", &AbilityInfo::abilityDescription);
    t.Message("UnlockAbility", &AbilityInfo::UnlockAbility);
    t.Message("Close", &AbilityInfo::Close);
}

void AbilityInfo::Awake() {
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) abilityManager = hub->GetComponent<AbilityManager>();
    thisTransform = &transform();
    // Noted before any shake, as the rest place to which Refuse returns the button.
    if (unlockButton) unlockBtnStartPos = unlockButton->transform.LocalPosition();
}

void AbilityInfo::OnEnable() {
    if (AbilityManager* manager = abilityManager.Get(); manager && !subscribed_) {
        manager->OnAbilityUnlocked.Add(this, &AbilityInfo::OnAbilityUnlocked);
        subscribed_ = true;
    }
    if (engine::UILabel* label = starBalanceLbl.Get()) label->SetColor(engine::Color::white());
    thisTransform->SetLocalScale({kGrowFrom, kGrowFrom, 1.0f});
    engine::Tween::Scale(*thisTransform, 1.0f, kGrowTime).SetEase(engine::Ease::OutExpo).SetUpdate(true);
    RefreshInfo();
}

void AbilityInfo::OnDisable() {
    if (AbilityManager* manager = abilityManager.Get(); manager && subscribed_)
        manager->OnAbilityUnlocked.Remove(this, &AbilityInfo::OnAbilityUnlocked);
    subscribed_ = false;
    if (engine::UILabel* label = starBalanceLbl.Get()) label->SetColor(engine::Color::white());
    // Close, an unlock and a parent going inactive all end here, so the list is brought back in
    // this one place.
    if (abilityNavigator) abilityNavigator->SetActive(true);
    // When a parent was deactivated, the panel's own flag is still on and it would reappear with
    // the parent; clearing it keeps the panel closed until the next tap.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

// Fills only the icon and the price. Title, description and background colour are written by the
// row, which holds the localised texts.
void AbilityInfo::RefreshInfo() {
    if (engine::UISprite* icon = iconSprite.Get()) {
        AbilityIcons::Paint();
        icon->SetAtlas(AbilityIcons::Atlas);
        icon->SetSpriteName(selectedAbility.name);
    }
    if (engine::UILabel* price = priceLbl.Get()) price->SetText(std::to_string(selectedAbility.price));
    // Copied along with the label, so the price charged is the price shown.
    abilityPrice = selectedAbility.price;
}

void AbilityInfo::UnlockAbility() {
    auto* saver = Deeplume::Services::GameSaving::GameSaver::Instance();
    // An ability already in the saved game is not charged again: the call ends with no shake or
    // warning.
    if (saver && saver->CurrentSavedGame().IsAbilityUnlocked(selectedAbility.name)) return;
    // The wallet has the last word: the balance noted at the tap may have been spent since.
    if (currentStarBalance < abilityPrice || !Wallet::ConsumeStars(abilityPrice)) {
        Refuse();
        return;
    }
    // Reached only once the stars have been taken. Refreshing the star labels and closing the
    // panel are left to OnAbilityUnlocked.
    if (AbilityManager* manager = abilityManager.Get()) manager->UnlockAbility(selectedAbility.name, true);
}

void AbilityInfo::Refuse() {
    engine::SceneObject* button = unlockButton.Get();
    if (button) {
        // Around its own rest place, whatever the last shake left.
        btnTween.Kill();
        button->transform.SetLocalPosition(unlockBtnStartPos);
        // Punches the button sideways by 6 units for one second, in real time, so it also plays
        // while the game is stopped.
        btnTween = engine::Tween::PunchPosition(button->transform, {kShakeOffset, 0.0f, 0.0f}, kShakeTime,
                                                kShakeVibrato, 0.0f)
                       .SetUpdate(true);
    }
    ShowWarning();
}

void AbilityInfo::ShowWarning() {
    warning.Show({priceLbl.Get(), starBalanceLbl.Get()});
}

void AbilityInfo::Close() {
    gameObject().SetActive(false);
}

// Unlike the row's handler, this one does not compare names: an unlock of any ability closes the
// panel.
void AbilityInfo::OnAbilityUnlocked(const Ability&) {
    GameManager* hub = gameManager.Get();
    if (hub && hub->userInterfaceController) hub->userInterfaceController->RefreshStarsLabels();
    engine::AudioSystem::Get().Play("Birth");
    gameObject().SetActive(false);
}
