/*
 * Handles one reusable grid cell, whose content the window sets and whose taps go back to the
 * window. OnClick follows the window's active category to choose between the Kohatora and lifeform
 * details, then plays the pop that the window also uses for new discoveries.
 */
#include "game/UI/Encyclopedia/EncyclopediaEntry.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISprite.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Encyclopedia/Encyclopedia.h"
#include "game/UI/Encyclopedia/KohatoraUnlockButton.h"

using Deeplume::Services::GameSaving::GameSaver;

void EncyclopediaEntry::Reflect(engine::TypeBuilder<EncyclopediaEntry>& t) {
    t.Field("iconSprite", &EncyclopediaEntry::iconSprite)
        .Field("iconSpriteShadow", &EncyclopediaEntry::iconSpriteShadow);
}

void EncyclopediaEntry::Awake() {
    if (!encyclopedia) encyclopedia = gameObject().GetComponentInParent<Encyclopedia>();
    gameSaver = GameSaver::Instance();
}

void EncyclopediaEntry::Start() {
    // The window positions a cell only after instantiating it, so the position is read here and
    // not in Awake.
    localPosition = transform().LocalPosition();
}

void EncyclopediaEntry::OnEnable() {
    // A cell switched off in the middle of a pop could otherwise come back at a distorted scale.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void EncyclopediaEntry::Clear() {
    if (engine::UISprite* s = iconSprite.Get()) s->SetEnabled(false);
    if (engine::UISprite* s = iconSpriteShadow.Get()) s->SetEnabled(false);
    DisplayedLifeform = nullptr;
    displayedKohatora.clear();
    // An empty cell is not drawn at all, so the grid ends where the list does.
    gameObject().SetActive(false);
}

void EncyclopediaEntry::OnClick() {
    Encyclopedia* window = encyclopedia.Get();
    if (!window) return;
    if (window->legacyActiveCategory == LegacyEncyclopediaCategory::Kohatora) {
        // An empty cell has nothing to show.
        if (displayedKohatora.empty()) return;
        window->ShowKohatoraInfo(displayedKohatora);
        if (KohatoraUnlockButton* button = window->kohatoraUnlockButton.Get()) {
            bool unlocked =
                gameSaver && gameSaver->CurrentSavedGame().IsLifeformDiscovered(displayedKohatora);
            engine::SceneObject& object = button->gameObject();
            if (unlocked) {
                // A creature already discovered has nothing left to unlock.
                object.SetActive(false);
            } else if (!object.activeSelf() || button->displayedKohatora != displayedKohatora) {
                // The button pops up only when it was hidden or belonged to another creature, so
                // tapping the same cell twice does not restart it. The name is assigned first, so
                // ButtonPopUp runs with the new creature.
                object.SetActive(true);
                button->displayedKohatora = displayedKohatora;
                button->ButtonPopUp();
            }
        }
    } else {
        if (!DisplayedLifeform) return;
        window->ShowInfo(DisplayedLifeform, localPosition);
    }
    DoPopTween(0.0f);
}

void EncyclopediaEntry::DoPopTween(float delay) {
    // Ends any running or delayed pop and restores full scale, so that quick taps do not build on
    // a half-finished punch.
    engine::Tweens::Get().Kill(transform());
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::Tween::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.2f, 0, 0.0f).SetDelay(delay).SetUpdate(true);
}
