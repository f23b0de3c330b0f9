/*
 * Drives one row of the abilities list. Awake fetches the services from the game manager, Start
 * fills in what depends on `ability`, and later enables read the unlocked state again, which the
 * manager's unlock event keeps current in between. ActivateCorrectButton turns that state into
 * price tag, checkmark and colour. OnClick hands the ability, its texts and the star balance to
 * the detail panel, then hides the list.
 */
#include "game/UI/Windows/AbilityButton.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Misc/AbilityIcons.h"
#include "game/UI/Windows/AbilityInfo.h"

void AbilityButton::Reflect(engine::TypeBuilder<AbilityButton>& t) {
    t.Field("abilityNameLbl", &AbilityButton::abilityNameLbl);
    t.Field("iconSprite", &AbilityButton::iconSprite);
    t.Field("iconBgrd", &AbilityButton::iconBgrd);
    t.Field("priceTag", &AbilityButton::priceTag);
    t.Field("priceLbl", &AbilityButton::priceLbl);
    t.Field("checkmark", &AbilityButton::checkmark);
    t.Message("OnClick", &AbilityButton::OnClick);
}

void AbilityButton::Awake() {
    gameManager = GameManager::Instance();
    if (GameManager* hub = gameManager.Get()) {
        abilityManager = hub->GetComponent<AbilityManager>();
        // The hub's own reference comes first; a Localizer component on the hub's object is the
        // fallback.
        localizer = hub->localizer ? hub->localizer : engine::Ref<Localizer>(hub->GetComponent<Localizer>());
        Ombrel_Instance = hub->Ombrel_Instance;
    }
    thisTransform = &transform();
}

void AbilityButton::Start() {
    if (engine::UILabel* price = priceLbl.Get()) price->SetText(std::to_string(ability.price));
    refPosition = thisTransform->LocalPosition();
    // The lower-case name is the localisation key: an ability named `Abc` takes its title from
    // `abc` and, in OnClick, its description from `abcinfo`.
    lowerCaseName = ability.name;
    // std::tolower is undefined for negative values other than EOF, so each character passes
    // through unsigned char.
    std::transform(lowerCaseName.begin(), lowerCaseName.end(), lowerCaseName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Localizer* texts = localizer.Get();
    localizedTitle = texts ? texts->GetLocal(lowerCaseName) : ability.name;
    if (engine::UILabel* title = abilityNameLbl.Get()) {
        title->SetText(localizedTitle);
        if (texts) AdaptLabelToLanguage(*title, static_cast<int>(texts->ActiveLanguage()));
    }
    if (engine::UISprite* icon = iconSprite.Get()) {
        AbilityIcons::Paint();
        icon->SetAtlas(AbilityIcons::Atlas);
        icon->SetSpriteName(ability.name);
    }
    AbilityManager* manager = abilityManager.Get();
    abilityUnlocked = manager && manager->IsAbilityUnlocked(ability);
    ActivateCorrectButton();
    // The first enable can come before the list has assigned `ability`, so OnEnable leaves the row
    // alone until this is set.
    initiated = true;
}

void AbilityButton::AdaptLabelToLanguage(engine::UILabel& label, int languageIndex) {
    float factor = 1.0f;
    switch (static_cast<AppLanguage>(languageIndex)) {
        case AppLanguage::Korean:
            label.SetSpacing(5, 0);
            factor = 0.85f;
            break;
        case AppLanguage::Japanese:
            label.SetSpacing(0, 0);
            factor = 0.98f;
            break;
        case AppLanguage::Chinese:
            // Chinese resets the horizontal spacing and keeps the label's own vertical one.
            label.SetSpacing(0, label.spacingY());
            factor = 0.98f;
            break;
        default:
            // Other languages keep the label's spacing and size as they are.
            return;
    }
    // Scales the label's current size, so this belongs in one-time setup: in Korean 40 becomes 34,
    // and a second call would make it 29.
    label.SetFontSize(engine::UIText::RoundHalfToEven(static_cast<double>(label.fontSize()) * factor));
}

void AbilityButton::OnEnable() {
    currentStarBalance = Wallet::Stars();
    if (AbilityManager* manager = abilityManager.Get(); manager && !subscribed_) {
        manager->OnAbilityUnlocked.Add(this, &AbilityButton::OnAbilityUnlocked);
        // Keeps a repeated enable from adding the handler twice. It stays false while there is no
        // manager, so a later enable can still subscribe.
        subscribed_ = true;
    }
    if (initiated) {
        AbilityManager* manager = abilityManager.Get();
        abilityUnlocked = manager && manager->IsAbilityUnlocked(ability);
        ActivateCorrectButton();
    }
}

void AbilityButton::OnDisable() {
    if (AbilityManager* manager = abilityManager.Get(); manager && subscribed_)
        manager->OnAbilityUnlocked.Remove(this, &AbilityButton::OnAbilityUnlocked);
    subscribed_ = false;
}

void AbilityButton::ActivateCorrectButton() {
    if (priceTag) priceTag->SetActive(!abilityUnlocked);
    if (checkmark) checkmark->SetActive(abilityUnlocked);
    if (engine::UISprite* bg = iconBgrd.Get()) bg->SetColor(abilityUnlocked ? kUnlockedColor : kLockedColor);
}

void AbilityButton::OnAbilityUnlocked(const Ability& unlocked) {
    // The event concerns whichever ability was unlocked, so a row reacts to its own name and
    // ignores the others.
    if (unlocked.name != ability.name) return;
    abilityUnlocked = true;
    ActivateCorrectButton();
}

void AbilityButton::OnClick() {
    // Read afresh, since the balance may have changed after the row was enabled.
    currentStarBalance = Wallet::Stars();
    AbilityInfo* info = abilityInfo.Get();
    if (!info) return;
    if (abilityUnlocked) {
        if (info->unlockButton) info->unlockButton->SetActive(false);
        if (engine::UISprite* bg = info->iconBgrd.Get()) bg->SetColor(kUnlockedColor);
    } else {
        if (Ombrel* play = Ombrel_Instance.Get()) play->LastBalance = static_cast<float>(currentStarBalance);
        if (info->unlockButton) info->unlockButton->SetActive(true);
        if (engine::UISprite* bg = info->iconBgrd.Get()) bg->SetColor(kLockedColor);
    }
    // Set before the panel is activated below, because its OnEnable fills icon and price from
    // `selectedAbility`.
    info->selectedAbility = ability;
    if (engine::UILabel* title = info->abilityTitle.Get()) title->SetText(localizedTitle);
    if (engine::UILabel* text = info->abilityDescription.Get()) {
        Localizer* texts = localizer.Get();
        text->SetText(texts ? texts->GetLocal(lowerCaseName + "info") : std::string());
    }
    info->currentStarBalance = currentStarBalance;
    // Its enabling fills the icon, the price and abilityPrice; a panel already open is filled here.
    bool wasShown = info->gameObject().activeSelf();
    // `wasShown` has to be read before this call, which would make it true in either case.
    info->gameObject().SetActive(true);
    if (wasShown) info->RefreshInfo();
    // The parent is the navigator that created the row. Hiding it disables this row too and ends
    // its subscription, so the row reads the unlocked state again when the list returns.
    if (engine::Transform* parent = thisTransform->Parent()) parent->gameObject().SetActive(false);
}

void AbilityButton::ShowWarning() {
    warning.Show({balanceLabel.Get(), priceLbl.Get()});
}
