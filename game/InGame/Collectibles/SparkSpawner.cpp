/*
 * Keeps one endless routine running while enabled, which wakes at random intervals and spawns a
 * pooled spark if the trigger flag is up. The trigger callbacks do no more than flip that flag,
 * and Awake settles the intervals and the point count beforehand.
 */
#include "game/InGame/Collectibles/SparkSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

void SparkSpawner::Reflect(engine::TypeBuilder<SparkSpawner>& t) {
    t.Field("minInterval", &SparkSpawner::minInterval)
        .Field("maxInterval", &SparkSpawner::maxInterval)
        .Field("spawnPoints", &SparkSpawner::spawnPoints);
}

void SparkSpawner::Awake() {
    // Raised first, so that the maximum is compared with the corrected minimum: 0 and 0.05 become
    // 0.1 and 0.2.
    minInterval = std::max(minInterval, kShortestInterval);
    if (maxInterval < minInterval) maxInterval = minInterval + 0.1f;
    totalSps = static_cast<int>(spawnPoints.size());
    multiSPs = totalSps > 1;
}

void SparkSpawner::OnEnable() {
    StartRoutine(SpawnSparks());
}

void SparkSpawner::OnTriggerEnter2D(engine::Collider2D&) {
    spawn = true;
}

void SparkSpawner::OnTriggerExit2D(engine::Collider2D&) {
    spawn = false;
}

engine::Routine SparkSpawner::SpawnSparks() {
    // Deactivating the object ends the routine.
    while (true) {
        // The flag is read at wake-ups alone, so a visit that falls between two of them sheds
        // nothing.
        if (spawn) SpawnOne();
        co_await engine::Seconds(engine::Random::Range(minInterval, maxInterval));
    }
}

void SparkSpawner::SpawnOne() {
    // A lone point stands for the spawner itself.
    engine::SceneObject* point =
        multiSPs ? spawnPoints[static_cast<size_t>(engine::Random::Range(0, totalSps))].Get() : nullptr;
    engine::Vector3 at = (point ? point->transform : transform()).Position();
    engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects).Spawn("Spark", at);
}
