/*
 * Switches three scene objects between three looks: whole, hidden and broken. Start registers the
 * egg with the shared event manager and shows it whole; from then on a game reset brings that look
 * back and a chunk unload hides everything, while breaking is left to a direct call or message,
 * such as the player's when it hatches. OnDestroy takes back the two registrations that Start
 * made.
 */
#include "game/InGame/Player/Egg.h"

#include "game/Events/Core/EventUnloadChunks.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

using Tovek::Events::EventManager;

void Egg::Reflect(engine::TypeBuilder<Egg>& t) {
    t.Field("intactEgg", &Egg::intactEgg);
    t.Field("brokenEgg", &Egg::brokenEgg);
    t.Field("breakParticleEffect", &Egg::breakParticleEffect);
    t.Message("ResetEgg", &Egg::ResetEgg);
    t.Message("DisableEgg", &Egg::DisableEgg);
    t.Message("BreakEgg", &Egg::BreakEgg);
}

void Egg::Start() {
    EventManager::AddListener(this, &Egg::OnGameReset);
    EventManager::AddListener(this, &Egg::OnUnloadChunks);
    ResetEgg();
}

void Egg::OnDestroy() {
    // At quit the registry may already be gone; its handlers never call a destroyed receiver anyway.
    if (!EventManager::HasInstance()) return;
    EventManager::RemoveListener(this, &Egg::OnGameReset);
    EventManager::RemoveListener(this, &Egg::OnUnloadChunks);
}

// A part that is unassigned or already gone is skipped, so an egg with some of its parts still
// works.
void Egg::Show(const engine::Ref<engine::SceneObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void Egg::ResetEgg() {
    Show(intactEgg, true);
    Show(brokenEgg, false);
    Show(breakParticleEffect, false);
}

void Egg::DisableEgg() {
    Show(intactEgg, false);
    Show(brokenEgg, false);
    Show(breakParticleEffect, false);
}

void Egg::BreakEgg() {
    Show(intactEgg, false);
    Show(brokenEgg, true);
    Show(breakParticleEffect, true);
}

void Egg::OnGameReset(const Tovek::Events::EventGameReset&) {
    ResetEgg();
}

void Egg::OnUnloadChunks(const Deeplume::WorldGeneration::EventUnloadChunks&) {
    DisableEgg();
}
