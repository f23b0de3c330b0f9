#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"

#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

namespace Deeplume::WorldGeneration {

// So far only the door pieces are placed: the queued content (fixed elements, stars, living things)
// reports nothing left at once, and the chunk is ready as soon as it is built.

ChunkLazySpawner::ChunkLazySpawner(engine::Vector3 position, ChunkSpawnReferencesQueues queues, int maximum)
    : chunkPosition(position), spawnQueues(std::move(queues)), maxSpawnPerFrame(maximum) {}

bool ChunkLazySpawner::SpawnNext() {
    return false;
}

void ChunkLazySpawner::SpawnAll() {}

bool ChunkLazySpawner::HasNotFinishedSpawning() const {
    return false;
}

void ChunkLazySpawner::SpawnDoor(ChunkState state, const std::vector<SpawnReference>& doors) {
    if (state == ChunkState::Clearing || state == ChunkState::Cleared ||
        state == ChunkState::ApplicationQuitting)
        return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::SpawnPool& pool = engine::Pools::Get(*world).Pool(Constants::SpawnPoolNames::FixedElements);
    for (const SpawnReference& door : doors) {
        engine::Ref<engine::SceneObject> placed =
            pool.Spawn(door.name, chunkPosition + door.position, door.rotation, nullptr, door.scale);
        if (placed) spawnedFixedElements.push_back(placed);
    }
}

void ChunkLazySpawner::DespawnAll(engine::Rect, bool) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::SpawnPool& pool = engine::Pools::Get(*world).Pool(Constants::SpawnPoolNames::FixedElements);
    for (auto& placed : spawnedFixedElements)
        if (placed) pool.Despawn(placed.Get());
}

}  // namespace Deeplume::WorldGeneration
