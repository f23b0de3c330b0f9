#pragma once
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/pool/SpawnPool.h"

namespace Tovek::Extensions {

// Spawning and despawning helpers over a named pool that tolerate a pool giving nothing back.
class PoolExtensions {
public:
    // The spawned instance's transform, or null when the pool spawned nothing.
    static engine::Transform* TrySpawn(engine::SpawnPool& pool, std::string_view templateName,
                                       engine::Vector3 position,
                                       engine::Quaternion rotation = engine::Quaternion::identity());
    // The same, with the instance's local scale set before it is enabled.
    static engine::Transform* TrySpawn(engine::SpawnPool& pool, std::string_view templateName,
                                       engine::Vector3 position, engine::Quaternion rotation,
                                       engine::Vector3 scale);

    // By name alone, at the origin: the instance's transform, or null when the pool spawned nothing.
    static engine::Transform* TrySpawn(engine::SpawnPool& pool, std::string_view templateName);
    // By a template reference; the forms with a parent or a place report nothing back.
    static engine::Transform* TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef);
    static void TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef,
                         engine::Transform* parent);
    static void TrySpawn(engine::SpawnPool& pool, const engine::TemplateRef& templateRef,
                         engine::Vector3 position, engine::Quaternion rotation);
    // DespawnList under the name the other callers know; the list itself is left as it is.
    static void TryDespawn(engine::SpawnPool& pool, const std::vector<engine::Transform*>& list) {
        DespawnList(pool, list);
    }

    // Returns every listed instance to the pool, in list order; gone or foreign entries are skipped.
    static void DespawnList(engine::SpawnPool& pool, const std::vector<engine::Transform*>& list);
    static void DespawnList(engine::SpawnPool& pool,
                            const std::vector<engine::Ref<engine::SceneObject>>& list);
    // Returns the listed spawns that are still live; one already returned, or returned and spawned again
    // elsewhere since, is skipped, so nothing is returned twice or taken from its new place.
    static void DespawnList(engine::SpawnPool& pool, const std::vector<engine::PooledRef>& list);

    // Despawns every spawned instance whose world position lies in the rectangle (see InArea).
    static void DespawnInArea(engine::SpawnPool& pool, const engine::Rect& area);
    // The same, leaving the instances of `except` alone.
    static void DespawnInAreaExcept(engine::SpawnPool& pool, const engine::Rect& area,
                                    const std::unordered_set<const engine::Transform*>& except);

    // Containment with a possibly negative width or height: the edge at the corner (x, y) belongs to
    // the area and the far edge does not, whichever way the rectangle extends.
    static bool InArea(const engine::Rect& area, float x, float y);
};

}  // namespace Tovek::Extensions
