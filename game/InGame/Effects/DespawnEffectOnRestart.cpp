/*
 * Listens for the game reset while enabled and answers it by despawning its own object. Each
 * enabling adds the listener and the matching disabling removes it, so an effect resting in the
 * pool does not react.
 */
#include "game/InGame/Effects/DespawnEffectOnRestart.h"

#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

using Tovek::Events::EventManager;

void DespawnEffectOnRestart::OnEnable() {
    EventManager::AddListener(this, &DespawnEffectOnRestart::OnGameReset);
}

void DespawnEffectOnRestart::OnDisable() {
    // On quitting, or with no event manager left, the removal is skipped.
    if (applicationQuitting || !EventManager::HasInstance()) return;
    EventManager::RemoveListener(this, &DespawnEffectOnRestart::OnGameReset);
}

void DespawnEffectOnRestart::OnApplicationQuit() {
    applicationQuitting = true;
}

void DespawnEffectOnRestart::OnGameReset(const Tovek::Events::EventGameReset&) {
    engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects).Despawn(&gameObject());
}
