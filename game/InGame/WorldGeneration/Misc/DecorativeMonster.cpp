/*
 * Removes a monster prop after a delay: the "Unblock" message starts a routine that waits, then
 * returns the object to the wildlife pool or just deactivates it.
 */
#include "game/InGame/WorldGeneration/Misc/DecorativeMonster.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

void DecorativeMonster::Reflect(engine::TypeBuilder<DecorativeMonster>& t) {
    t.Field("thisAnimation", &DecorativeMonster::thisAnimation);
    t.Message("Block", &DecorativeMonster::Block);
    t.Message("Unblock", &DecorativeMonster::Unblock);
    t.Routine("DespawnMonster", &DecorativeMonster::DespawnMonster);
}

void DecorativeMonster::Awake() {
    thisTransform = &transform();
}

void DecorativeMonster::Block() {}

void DecorativeMonster::Unblock() {
    // Started by name, so this string has to match the one registered in `Reflect`.
    StartRoutine("DespawnMonster");
}

engine::Routine DecorativeMonster::DespawnMonster() {
    co_await engine::Seconds(kDespawnDelay);
    // Pool membership is looked up after the wait, so the choice below reflects the object's state
    // at the moment it leaves.
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Wildlife);
    // One placed in a chunk scene never came from the pool: it only goes out of sight.
    if (pool.IsSpawned(&gameObject()))
        pool.Despawn(&gameObject());
    else
        gameObject().SetActive(false);
}
