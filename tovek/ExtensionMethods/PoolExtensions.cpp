/*
 * Wraps a spawn pool so that callers get a plain transform or null from a spawn and can return
 * instances by list or by area. The spawn overloads without a parent end in one of the two that
 * take a template name and a position; the parented one calls the pool itself. Both area despawns
 * share DespawnWhere and differ only in the skip test they hand it.
 */
#include "tovek/ExtensionMethods/PoolExtensions.h"

#include "engine/core/SceneObject.h"

namespace Tovek::Extensions {

namespace {
// Start 10 with length 4 covers 10 up to but not including 14; with length -4 it covers 10 down to
// but not including 6. A length of 0 contains nothing.
bool InSpan(float v, float start, float length) {
    return length >= 0.0f ? (start <= v && v < start + length) : (start + length < v && v <= start);
}

template <typename Skip>
void DespawnWhere(engine::SpawnPool& pool, const engine::Rect& area, Skip skip) {
    // Last to first, over a copy, so that despawning during the walk skips nothing.
    std::vector<engine::SceneObject*> spawned = pool.Spawned();
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it) {
        engine::SceneObject* o = *it;
        // The copy is not refreshed during the walk, so null and dying entries are passed over
        // before their transform is read. A true result from `skip` keeps the instance spawned.
        if (!o || o->IsDestroying() || skip(&o->transform)) continue;
        engine::Vector3 p = o->transform.Position();
        if (PoolExtensions::InArea(area, p.x, p.y)) pool.Despawn(o);
    }
}
}  // namespace

engine::Transform* PoolExtensions::TrySpawn(engine::SpawnPool& pool, std::string_view templateName,
                                            engine::Vector3 position, engine::Quaternion rotation) {
    engine::Ref<engine::SceneObject> o = pool.Spawn(templateName, position, rotation);
    // Only a plain pointer leaves here; unlike the Ref, it does not turn null when the instance is
    // destroyed.
    return o ? &o->transform : nullptr;
}

engine::Transform* PoolExtensions::TrySpawn(engine::SpawnPool& pool, std::string_view templateName,
                                            engine::Vector3 position, engine::Quaternion rotation,
                                            engine::Vector3 scale) {
    // The null argument is the parent, spelled out only to reach the scale behind it.
    engine::Ref<engine::SceneObject> o = pool.Spawn(templateName, position, rotation, nullptr, scale);
    return o ? &o->transform : nullptr;
}

engine::Transform* PoolExtensions::TrySpawn(engine::SpawnPool& pool, std::string_view templateName) {
    return TrySpawn(pool, templateName, engine::Vector3{}, engine::Quaternion::identity());
}

engine::Transform* PoolExtensions::TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef) {
    return TrySpawn(pool, templateRef.name);
}

void PoolExtensions::TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef,
                              engine::Transform* parent) {
    // The parent's own position and rotation go to the pool along with it; a null parent means the
    // origin, no rotation and no parent.
    pool.Spawn(templateRef.name, parent ? parent->Position() : engine::Vector3{},
               parent ? parent->Rotation() : engine::Quaternion::identity(), parent);
}

void PoolExtensions::TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef,
                              engine::Vector3 position, engine::Quaternion rotation) {
    TrySpawn(pool, templateRef.name, position, rotation);
}

void PoolExtensions::DespawnList(engine::SpawnPool& pool, const std::vector<engine::Transform*>& list) {
    // Entries must be null or point to live transforms, since the owning object is read through
    // each pointer.
    for (engine::Transform* t : list)
        if (t) pool.Despawn(&t->gameObject());
}

void PoolExtensions::DespawnList(engine::SpawnPool& pool,
                                 const std::vector<engine::Ref<engine::SceneObject>>& list) {
    for (const auto& o : list)
        if (o) pool.Despawn(o.Get());
}

void PoolExtensions::DespawnList(engine::SpawnPool& pool, const std::vector<engine::PooledRef>& list) {
    for (const engine::PooledRef& handle : list) pool.Despawn(handle);
}

bool PoolExtensions::InArea(const engine::Rect& area, float x, float y) {
    return InSpan(x, area.x, area.width) && InSpan(y, area.y, area.height);
}

void PoolExtensions::DespawnInArea(engine::SpawnPool& pool, const engine::Rect& area) {
    DespawnWhere(pool, area, [](const engine::Transform*) { return false; });
}

void PoolExtensions::DespawnInAreaExcept(engine::SpawnPool& pool, const engine::Rect& area,
                                         const std::unordered_set<const engine::Transform*>& except) {
    // Exceptions match by transform address. The set is captured by reference, which suffices
    // because the walk ends before this call returns.
    DespawnWhere(pool, area, [&](const engine::Transform* t) { return except.count(t) > 0; });
}

}  // namespace Tovek::Extensions
