/*
 * Decides once per enable, by a random draw, whether to start a delayed routine that picks one
 * entry of the list and places it at this object's own position and rotation. The placed plant is
 * remembered so that disabling can hand it back.
 */
#include "game/InGame/WorldGeneration/Wildlife/SpecialBotanicaSpawner.h"

#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

void SpecialBotanicaSpawner::Reflect(engine::TypeBuilder<SpecialBotanicaSpawner>& t) {
    t.Field("spawnables", &SpecialBotanicaSpawner::spawnables)
        .Field("probability", &SpecialBotanicaSpawner::probability, 0.0, 1.0)
        .Field("spawnDelay", &SpecialBotanicaSpawner::spawnDelay, 0.0, 600.0)
        .Routine("PlaceBotanica", &SpecialBotanicaSpawner::PlaceBotanica);
}

void SpecialBotanicaSpawner::OnEnable() {
    // The routine draws an index from 0 up to the list's size, so an empty list must not start it.
    if (!spawnables.empty() && engine::Random::Value() < probability) StartRoutine("PlaceBotanica");
}

engine::Routine SpecialBotanicaSpawner::PlaceBotanica() {
    co_await engine::Seconds(spawnDelay);
    const engine::TemplateRef& plant =
        spawnables[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnables.size())))];
    // A drawn entry without a name uses up the draw: nothing is placed.
    if (plant.name.empty()) co_return;
    spawnedBotanica.Place(engine::Pools::Get().Pool(Deeplume::Constants::SpawnPoolNames::Wildlife),
                          plant.name, transform().Position(), transform().Rotation(), true);
}

void SpecialBotanicaSpawner::OnDisable() {
    // Once quitting has begun, the pool is left alone.
    if (!applicationQuitting) spawnedBotanica.Return();
}

void SpecialBotanicaSpawner::OnApplicationQuit() {
    applicationQuitting = true;
}
