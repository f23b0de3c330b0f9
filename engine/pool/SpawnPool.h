#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PooledRef.h"

namespace engine {

class World;

// One named pool of template instances. An instance is created once (from content/templates/<name>.json)
// and then enabled at each spawn and disabled at each despawn, so its components see OnEnable/OnDisable
// rather than Awake/OnDestroy. Despawned instances wait, inactive, under the pool's own object, which
// is kept across scene loads.
class SpawnPool {
public:
    SpawnPool(World& world, std::string name);
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& name() const { return name_; }

    // Takes a waiting instance of the template (or creates one), places it under `parent` (the pool's
    // object when null) at the world position and rotation, sets its local scale (the template's own
    // when none is given), then enables it and sends it "OnSpawned". Empty, with an error logged, for an
    // unknown template.
    Ref<SceneObject> Spawn(std::string_view templateName, Vector3 position = {},
                           Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr,
                           std::optional<Vector3> scale = std::nullopt);

    // Sends "OnDespawned", disables the instance and returns it to the pool. With a delay (scaled
    // seconds) the despawn applies to this spawn only: if the instance is despawned and spawned again
    // meanwhile, the old request is dropped. Objects this pool did not spawn, or already despawned, are
    // left alone.
    void Despawn(SceneObject* object, float delay = 0.0f);
    void DespawnAll();

    // Makes a template known to this pool without creating an instance (a pool offers what it has been
    // given or has spawned). False, with an error logged, for a template that does not exist.
    bool Prepare(std::string_view templateName);
    // The templates this pool has been given or has spawned, in the order it first met them.
    std::vector<std::string> TemplateNames() const;

    bool IsSpawned(const SceneObject* object) const;

    // A handle on the instance's current spawn; empty when the object is not spawned by this pool.
    PooledRef Track(SceneObject* object) const;
    // True while the handle's spawn is still the live one (not returned, destroyed or spawned anew).
    bool IsCurrent(const PooledRef& handle) const;
    // Returns the instance only while the handle's spawn is live; a stale handle is left alone.
    void Despawn(const PooledRef& handle);
    // The live spawned instances, oldest spawn first.
    std::vector<SceneObject*> Spawned() const;
    size_t SpawnedCount() const;
    // Instances created so far and still alive (spawned or waiting).
    size_t InstanceCount() const;

    // Runs due delayed despawns; the Pools system calls it once a frame.
    void Tick(double now);

private:
    struct Instance {
        Ref<SceneObject> object;
        uint32_t templateIndex = 0;
        uint64_t spawnId = 0;  // 0 while waiting in the pool
        Vector3 templateScale = Vector3::one();
        bool forgotten = false;  // a free slot
    };
    struct DelayedDespawn {
        ObjectHandle object;
        uint64_t spawnId;
        double at;
    };
    struct TemplateSlot {
        std::string name;
        std::vector<uint32_t> waiting;  // instance indices
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    static uint64_t Key(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }

    Transform& Holder();
    uint32_t TemplateIndex(std::string_view name);
    int FindInstance(const SceneObject* object) const;
    void DespawnNow(uint32_t index);
    void Forget(uint32_t index);
    void Sweep();

    World& world_;
    std::string name_;
    Ref<SceneObject> holder_;
    std::vector<Instance> instances_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<uint64_t, uint32_t> byHandle_;
    std::vector<TemplateSlot> templates_;
    std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> templateIndex_;
    std::vector<DelayedDespawn> delayed_;
    uint64_t nextSpawnId_ = 1;
    int creationsSinceSweep_ = 0;
};

}  // namespace engine
