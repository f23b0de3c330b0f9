/*
 * Keeps one object of a list active: enabling goes back to the first, and both directions go
 * through Step, which swaps the active object and plays a sound.
 */
#include "game/UI/Windows/AbilitySwitcher.h"

#include "engine/audio/AudioSystem.h"

void AbilitySwitcher::Reflect(engine::TypeBuilder<AbilitySwitcher>& t) {
    t.Field("abilities", &AbilitySwitcher::abilities);
    t.Message("ShowNextAbility", &AbilitySwitcher::ShowNextAbility);
    t.Message("ShowPreviousAbility", &AbilitySwitcher::ShowPreviousAbility);
}

void AbilitySwitcher::Awake() {
    // Counted once; Step and OnEnable index by this number, so the list must not shrink
    // afterwards.
    totalAbilities = static_cast<int>(abilities.size());
}

void AbilitySwitcher::OnEnable() {
    for (int i = 0; i < totalAbilities; ++i)
        if (engine::SceneObject* o = abilities[static_cast<size_t>(i)].Get()) o->SetActive(i == 0);
    currentAbility = 0;
}

void AbilitySwitcher::ShowNextAbility() {
    Step(1);
}

void AbilitySwitcher::ShowPreviousAbility() {
    Step(-1);
}

void AbilitySwitcher::Step(int by) {
    if (totalAbilities == 0) return;
    if (engine::SceneObject* o = abilities[static_cast<size_t>(currentAbility)].Get()) o->SetActive(false);
    // Adding the total keeps the remainder from going negative: of 3 objects, stepping back from 0
    // gives (0 - 1 + 3) % 3 = 2.
    currentAbility = (currentAbility + by + totalAbilities) % totalAbilities;
    if (engine::SceneObject* o = abilities[static_cast<size_t>(currentAbility)].Get()) o->SetActive(true);
    engine::AudioSystem::Get().Play("Pop");
}
