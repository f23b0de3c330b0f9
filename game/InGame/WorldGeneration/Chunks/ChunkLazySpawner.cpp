/*
 * Turns the queues of one chunk visit into pooled objects and later returns them. A spawn takes
 * the front of its queue, places it relative to chunkPosition and tracks it through a handle.
 * SpawnNext paces this work with spawnStep, while SpawnAll runs through the queues in one call.
 * Fixed elements, stars and sessile wildlife are remembered in lists; boulders, prey and motile
 * wildlife are not, so DespawnAll finds those by sweeping the chunk's rectangle.
 */
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/Collectibles/CollectibleStar.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Data/Wallet.h"
#include "tovek/ExtensionMethods/PoolExtensions.h"

namespace Deeplume::WorldGeneration {

using Constants::SpawnPoolNames;
using Tovek::Extensions::PoolExtensions;

namespace {
// Authoring tools leave an unset rotation as four zeros; that is no rotation at all.
engine::Quaternion Usable(const engine::Quaternion& q) {
    return (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) ? engine::Quaternion::identity() : q;
}
}  // namespace

ChunkLazySpawner::ChunkLazySpawner(engine::Vector3 position, ChunkSpawnReferencesQueues queues, int maximum)
    : chunkPosition(position), spawnQueues(std::move(queues)), maxSpawnPerFrame(maximum) {
    // Without a current world the pools stay null. Placing then yields empty handles, but the
    // queues are still consumed, so the spawning loops come to an end.
    if (engine::World* world = engine::World::Current()) {
        engine::Pools& pools = engine::Pools::Get(*world);
        fixedPool_ = &pools.Pool(SpawnPoolNames::FixedElements);
        loosePool_ = &pools.Pool(SpawnPoolNames::LooseElements);
        wildlifePool_ = &pools.Pool(SpawnPoolNames::Wildlife);
    }
}

ChunkLazySpawner::~ChunkLazySpawner() {
    // A star still out there must not call back into a spawner that is gone.
    for (const engine::PooledRef& star : spawnedStars)
        if (engine::SceneObject* o = star.Get())
            if (auto* collectible = o->GetComponent<Deeplume::Currency::CollectibleStar>())
                if (collectible->lazySpawner == this) collectible->lazySpawner = nullptr;
}

// The three cached pools are matched by name first; another name costs a lookup in the world's
// pools, and gives null when there is no world.
engine::SpawnPool* ChunkLazySpawner::PoolNamed(std::string_view poolName) const {
    if (poolName == SpawnPoolNames::FixedElements) return fixedPool_;
    if (poolName == SpawnPoolNames::LooseElements) return loosePool_;
    if (poolName == SpawnPoolNames::Wildlife) return wildlifePool_;
    engine::World* world = engine::World::Current();
    return world ? &engine::Pools::Get(*world).Pool(poolName) : nullptr;
}

size_t ChunkLazySpawner::CountLive(const std::vector<engine::PooledRef>& list,
                                   const engine::SpawnPool* pool) {
    if (!pool) return 0;
    // A handle stops counting once its object went back to the pool, even if that object is out
    // again under a later spawn.
    return static_cast<size_t>(std::count_if(
        list.begin(), list.end(), [pool](const engine::PooledRef& h) { return pool->IsCurrent(h); }));
}

// --- placing ---

engine::PooledRef ChunkLazySpawner::Place(engine::SpawnPool* pool, const SpawnReference& reference) const {
    if (!pool) return {};
    // The pool sets the scale before it enables the object, so a creature that reads its size when
    // enabled sees this one.
    engine::Ref<engine::SceneObject> placed =
        pool->Spawn(reference.name, chunkPosition + reference.position, Usable(reference.rotation), nullptr,
                    reference.scale);
    // Track makes a handle for this one spawn. A plain reference would still match after the
    // object had been returned and spawned elsewhere.
    return placed ? pool->Track(placed.Get()) : engine::PooledRef{};
}

engine::PooledRef ChunkLazySpawner::Spawn(std::string_view poolName, const SpawnReference& reference) {
    return Place(PoolNamed(poolName), reference);
}

engine::PooledRef ChunkLazySpawner::Spawn(std::string_view poolName, std::string_view templateName,
                                          engine::Vector3 position) {
    engine::SpawnPool* pool = PoolNamed(poolName);
    if (!pool) return {};
    engine::Ref<engine::SceneObject> placed = pool->Spawn(templateName, chunkPosition + position);
    return placed ? pool->Track(placed.Get()) : engine::PooledRef{};
}

engine::PooledRef ChunkLazySpawner::SpawnAndAddToList(std::string_view poolName,
                                                      const SpawnReference& reference,
                                                      std::vector<engine::PooledRef>& list) {
    engine::PooledRef placed = Spawn(poolName, reference);
    if (placed) list.push_back(placed);
    return placed;
}

engine::PooledRef ChunkLazySpawner::SpawnAndAddToList(std::string_view poolName, const SpawnpointStar& star) {
    engine::SpawnPool* pool = PoolNamed(poolName);
    if (!pool) return {};
    engine::Ref<engine::SceneObject> placed =
        pool->Spawn(kStarTemplate, chunkPosition + star.position, Usable(star.rotation));
    if (!placed) return {};
    engine::PooledRef handle = pool->Track(placed.Get());
    if (!handle) return {};  // it went back to its pool while being enabled
    spawnedStars.push_back(handle);
    engine::Transform& t = placed->transform;
    // The mesh is the star's first child and has its own authored pose. All three values are
    // written at each spawn, since a pooled star may have served another spawnpoint before.
    if (t.ChildCount() > 0) {
        engine::Transform& mesh = *t.GetChild(0);
        mesh.SetLocalPosition(star.meshLocalPosition);
        mesh.SetLocalRotation(Usable(star.meshLocalRotation));
        mesh.SetLocalScale(star.meshLocalScale);
    }
    // The link lets the star reach the spawner that placed it. The destructor clears it only while
    // it still points to the spawner being destroyed, as a reused star may belong to a newer one.
    if (auto* collectible = placed->GetComponent<Deeplume::Currency::CollectibleStar>())
        collectible->lazySpawner = this;
    return handle;
}

void ChunkLazySpawner::RemoveStar(const engine::SceneObject* star) {
    std::erase_if(spawnedStars, [star](const engine::PooledRef& h) { return h.Get() == star; });
}

// --- per kind ---

bool ChunkLazySpawner::SpawnNextOf(std::deque<SpawnReference>& queue, engine::SpawnPool* pool,
                                   std::vector<engine::PooledRef>* list) {
    if (queue.empty()) return false;
    engine::PooledRef placed = Place(pool, queue.front());
    // The reference is dropped even when the pool gave nothing, so a failed spawn is skipped and
    // cannot hold up the queue.
    queue.pop_front();
    if (placed && list) list->push_back(placed);
    // The result tells whether items are left, not whether one was placed: a queue of one item
    // places it and returns false.
    return !queue.empty();
}

bool ChunkLazySpawner::SpawnNextFixedElements() {
    // With maxSpawnPerFrame 5 and 12 elements, three calls place 5, 5 and 2; the third empties the
    // queue, leaves the loop early and returns false. The maximum must be at least 1, otherwise
    // the queue never shrinks and SpawnAll would not end.
    for (int i = 0; i < maxSpawnPerFrame; ++i)
        if (!SpawnNextOf(spawnQueues.FixedElements, fixedPool_, &spawnedFixedElements)) break;
    return !spawnQueues.FixedElements.empty();
}

bool ChunkLazySpawner::SpawnNextBoulders() {
    for (int i = 0; i < maxSpawnPerFrame; ++i)
        if (!SpawnNextOf(spawnQueues.Boulders, loosePool_, nullptr)) break;
    return !spawnQueues.Boulders.empty();
}

bool ChunkLazySpawner::SpawnNextPrey() {
    if (spawnQueues.PreySpawnpoints.empty()) return false;
    engine::Vector3 at = spawnQueues.PreySpawnpoints.front();
    spawnQueues.PreySpawnpoints.pop_front();
    // Prey is queued as bare positions, so the template is fixed and no rotation or scale is
    // passed.
    Spawn(SpawnPoolNames::Wildlife, kPreyTemplate, at);
    return !spawnQueues.PreySpawnpoints.empty();
}

bool ChunkLazySpawner::SpawnNextStar() {
    // At the limit this returns false with stars still queued, which lets SpawnNext and SpawnAll
    // finish. With 979 stars in the wallet one more is placed, with 980 none; the wallet is read
    // again at each call.
    if (spawnQueues.StarSpawnpoints.empty() || Wallet::Stars() >= starSpawnLimit) return false;
    SpawnpointStar star = spawnQueues.StarSpawnpoints.front();
    spawnQueues.StarSpawnpoints.pop_front();
    SpawnAndAddToList(SpawnPoolNames::LooseElements, star);
    return !spawnQueues.StarSpawnpoints.empty();
}

bool ChunkLazySpawner::SpawnNextMotileLifeform() {
    return SpawnNextOf(spawnQueues.MotileWildlife, wildlifePool_, nullptr);
}

bool ChunkLazySpawner::SpawnNextSessileLifeform() {
    return SpawnNextOf(spawnQueues.SessileWildlife, wildlifePool_, &spawnedSessileWildlife);
}

bool ChunkLazySpawner::SpawnNextSmallSessileLifeform() {
    return SpawnNextOf(spawnQueues.SmallSessileWildlife, wildlifePool_, &spawnedSessileWildlife);
}

// --- the visit ---

bool ChunkLazySpawner::SpawnNext() {
    // An empty queue still costs its step one call: a chunk without content passes steps 0, 1 and
    // 2 in three calls and gets false from the third.
    switch (spawnStep) {
        case 0:
            if (!SpawnNextFixedElements()) spawnStep = 1;
            break;
        case 1:
            if (!SpawnNextBoulders()) spawnStep = 2;
            break;
        case 2: {
            // Every kind is called every time, so that one of each goes out per frame.
            bool more = SpawnNextPrey();
            // The |= makes the call whatever more already holds, where || would skip it. With only
            // 3 prey and 1 star queued, the star goes out beside the first prey, and the third
            // call places the last prey, finds nothing left and sets spawnStep to 3.
            more |= SpawnNextStar();
            more |= SpawnNextMotileLifeform();
            more |= SpawnNextSessileLifeform();
            more |= SpawnNextSmallSessileLifeform();
            if (!more) spawnStep = 3;
            break;
        }
        default:
            break;
    }
    return spawnStep < 3;
}

void ChunkLazySpawner::SpawnAll() {
    // The placing happens inside the loop conditions, and the kinds follow the same order as in
    // SpawnNext.
    while (SpawnNextFixedElements()) {
    }
    while (SpawnNextBoulders()) {
    }
    while (SpawnNextPrey()) {
    }
    while (SpawnNextStar()) {
    }
    while (SpawnNextMotileLifeform()) {
    }
    while (SpawnNextSessileLifeform()) {
    }
    while (SpawnNextSmallSessileLifeform()) {
    }
}

void ChunkLazySpawner::SpawnDoor(ChunkState state, const std::vector<SpawnReference>& doors) {
    if (state == ChunkState::Clearing || state == ChunkState::Cleared ||
        state == ChunkState::ApplicationQuitting)
        return;
    // The doors join the list of fixed elements, so DespawnAll returns them with the rest.
    for (const SpawnReference& door : doors)
        SpawnAndAddToList(SpawnPoolNames::FixedElements, door, spawnedFixedElements);
}

void ChunkLazySpawner::DespawnAll(engine::Rect chunkBoundaries, bool includingWildlife) {
    if (fixedPool_) PoolExtensions::DespawnList(*fixedPool_, spawnedFixedElements);
    if (loosePool_) PoolExtensions::DespawnList(*loosePool_, spawnedStars);
    engine::Rect area = chunkBoundaries;
    // Only the corner moves; the size keeps its sign. Boundaries with x -10 and width 20 cover 90
    // to 110 for a chunk at x 100, and x 10 with width -20 covers the same span from the other
    // side.
    area.x += chunkPosition.x;
    area.y += chunkPosition.y;
    if (includingWildlife && wildlifePool_) {
        PoolExtensions::DespawnList(*wildlifePool_, spawnedSessileWildlife);
        GameManager* hub = GameManager::Instance();
        const Jelly* player = hub ? hub->PlayerScript.Get() : nullptr;
        // Parasites on the player may be inside the rectangle, so their transforms are collected
        // and left out of the sweep. The plain sweep serves when there is no player or nothing
        // rides on it.
        if (!player || player->parasites.empty()) {
            PoolExtensions::DespawnInArea(*wildlifePool_, area);
        } else {
            std::unordered_set<const engine::Transform*> riders;
            for (const auto& parasite : player->parasites)
                if (parasite) riders.insert(&parasite->transform);
            PoolExtensions::DespawnInAreaExcept(*wildlifePool_, area, riders);
        }
    }
    // Done whether or not creatures are included, because boulders have no list and would
    // otherwise stay behind.
    if (loosePool_) PoolExtensions::DespawnInArea(*loosePool_, area);
}

}  // namespace Deeplume::WorldGeneration
