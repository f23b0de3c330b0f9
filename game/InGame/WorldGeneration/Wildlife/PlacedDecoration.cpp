/*
 * Spawns one pooled object and keeps the pool's address beside the tracked handle, so later
 * queries and the return go through the same pool. Returning clears both, which makes a second
 * return do nothing.
 */
#include "game/InGame/WorldGeneration/Wildlife/PlacedDecoration.h"

#include "engine/core/Random.h"
#include "engine/pool/SpawnPool.h"

bool PlacedDecoration::Place(engine::SpawnPool& pool, std::string_view templateName, engine::Vector3 position,
                             engine::Quaternion rotation, bool randomScale) {
    std::optional<engine::Vector3> scale;
    if (randomScale) {
        float s = engine::Random::Range(kMinScale, kMaxScale);
        scale = engine::Vector3{s, s, s};
    }
    engine::Ref<engine::SceneObject> placed = pool.Spawn(templateName, position, rotation, nullptr, scale);
    // A failed spawn leaves the earlier pool and handle as they were.
    if (!placed) return false;
    pool_ = &pool;
    handle_ = pool.Track(placed.Get());
    return true;
}

bool PlacedDecoration::IsPlaced() const {
    return pool_ && pool_->IsCurrent(handle_);
}

void PlacedDecoration::Return() {
    if (pool_) pool_->Despawn(handle_);
    pool_ = nullptr;
    handle_ = {};
}
