/*
 * Places one pooled object a short delay after each enabling. OnEnable finds the pool and starts
 * the routine, which waits, fixes the rotation, and then has to pass the difficulty window and the
 * chance draw before it spawns.
 */
#include "game/InGame/WorldGeneration/Misc/Spawner.h"

#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "game/InGame/GameManager.h"

void Spawner::Reflect(engine::TypeBuilder<Spawner>& t) {
    t.Field("poolName", &Spawner::poolName)
        .Field("templateName", &Spawner::templateName)
        .Field("checkDifficulty", &Spawner::checkDifficulty)
        .Field("minDifficulty", &Spawner::minDifficulty)
        .Field("maxDifficulty", &Spawner::maxDifficulty)
        .Field("rarity", &Spawner::rarity, 0.0, 1.0)
        .Field("randomSpawnRotationZ", &Spawner::randomSpawnRotationZ)
        .Routine("Spawn", &Spawner::Spawn);
}

void Spawner::Awake() {
    if (checkDifficulty) GManager = GameManager::Instance();
}

void Spawner::OnEnable() {
    // Looked up at the first enabling only; later changes to poolName have no effect.
    if (!spawnPool) spawnPool = &engine::Pools::Get().Pool(poolName);
    StartRoutine("Spawn");
}

engine::Routine Spawner::Spawn() {
    co_await engine::Seconds(kSpawnDelay);
    spawnRotation = randomSpawnRotationZ
                        ? engine::Quaternion::Euler({0, 0, engine::Random::Range(0.0f, 360.0f)})
                        : engine::Quaternion::identity();
    if (checkDifficulty) {
        // Difficulty is read after the delay, and counts as 0 without a manager.
        const GameManager* hub = GManager.Get();
        if (!Holds(hub ? hub->Difficulty : 0)) co_return;
    }
    // Here rarity is the chance of nothing: at 0.8 a draw of 0.5 places no object, while 0 lets
    // every draw through.
    if (engine::Random::Value() >= rarity)
        spawnPool->Spawn(templateName, transform().Position(), spawnRotation);
}
