/*
 * Awake records the local positions and rotations of the listed objects and OnDisable writes them
 * back, both walking the list by index. OnEnable may also start a timed routine that hands the
 * object back to its pool. The quit flag ends the restoring once the application is closing.
 */
#include "game/LevelDesign/ResetTransforms.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"

void ResetTransforms::Reflect(engine::TypeBuilder<ResetTransforms>& t) {
    t.Field("transforms", &ResetTransforms::transforms);
    t.Field("resetPositions", &ResetTransforms::resetPositions);
    t.Field("resetRotations", &ResetTransforms::resetRotations);
    t.Field("autoDisableTimer", &ResetTransforms::autoDisableTimer);
    t.Field("spawnPool", &ResetTransforms::spawnPool);
}

void ResetTransforms::Awake() {
    for (const auto& r : transforms) {
        const engine::SceneObject* o = r.Get();
        // An empty reference still stores a placeholder, so that positions_[i] and rotations_[i]
        // keep matching transforms[i].
        if (resetPositions) positions_.push_back(o ? o->transform.LocalPosition() : engine::Vector3{});
        if (resetRotations)
            rotations_.push_back(o ? o->transform.LocalRotation() : engine::Quaternion::identity());
    }
}

void ResetTransforms::OnEnable() {
    // A timer of 0.1 or less, the default 0 included, starts no routine.
    if (autoDisableTimer > kMinAutoDisable) StartRoutine(ReturnLater());
}

engine::Routine ResetTransforms::ReturnLater() {
    co_await engine::Seconds{autoDisableTimer};
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(spawnPool);
    // A piece placed in a chunk scene, or one of another pool, is not this pool's to take.
    if (pool.IsSpawned(&gameObject()))
        pool.Despawn(&gameObject());
    else
        engine::Log::Warning("ResetTransforms: " + gameObject().name + " did not come from the pool '" +
                             spawnPool + "'; it stays");
}

void ResetTransforms::OnDisable() {
    if (quitting_) return;
    for (size_t i = 0; i < transforms.size(); ++i) {
        engine::SceneObject* o = transforms[i].Get();
        if (!o) continue;
        // The size tests cover a reset that was switched off, whose vector stayed empty, and
        // entries added after Awake.
        if (i < positions_.size()) o->transform.SetLocalPosition(positions_[i]);
        if (i < rotations_.size()) o->transform.SetLocalRotation(rotations_[i]);
    }
}

void ResetTransforms::OnApplicationQuit() {
    quitting_ = true;
}
