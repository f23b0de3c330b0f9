/*
 * Reuses template instances through numbered slots: a slot holds the object, its template and the
 * id of its current spawn, zero while it waits. Spawn takes a slot off its template's waiting list
 * or creates an instance, and DespawnNow puts it back; byHandle_ leads from an object to its slot.
 * Objects can be destroyed from outside the pool, so a slot's reference may turn empty, and Forget
 * then frees the slot. Messages and activation run other code that may call back into the pool, so
 * state is checked again after them.
 */
#include "engine/pool/SpawnPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const MessageArg kNoArg{};
// Dead records (instances destroyed with a parent they were spawned under) are swept this often.
constexpr int kSweepEvery = 64;
uint32_t OnSpawnedId() {
    static const uint32_t id = NameId::Of("OnSpawned");
    return id;
}
uint32_t OnDespawnedId() {
    static const uint32_t id = NameId::Of("OnDespawned");
    return id;
}
}  // namespace

SpawnPool::SpawnPool(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Transform& SpawnPool::Holder() {
    // Made on first use, and made anew if the object has been destroyed, since the reference then
    // reads as empty.
    if (!holder_) {
        SceneObject* o = world_.CreateObject("Pool " + name_);
        world_.DontDestroyOnLoad(o);
        holder_ = o;
    }
    return holder_->transform;
}

// Entries of templates_ are added but not removed, so an instance can keep its template's index
// for good.
uint32_t SpawnPool::TemplateIndex(std::string_view name) {
    auto it = templateIndex_.find(name);
    if (it != templateIndex_.end()) return it->second;
    uint32_t index = static_cast<uint32_t>(templates_.size());
    templates_.push_back({std::string(name), {}});
    templateIndex_.emplace(std::string(name), index);
    return index;
}

Ref<SceneObject> SpawnPool::Spawn(std::string_view templateName, Vector3 position, Quaternion rotation,
                                  Transform* parent, std::optional<Vector3> scale) {
    if (world_.isQuitting()) return {};
    Transform& holder = Holder();
    int found = -1;
    if (auto it = templateIndex_.find(templateName); it != templateIndex_.end()) {
        auto& waiting = templates_[it->second].waiting;
        // The list is a stack, so the instance returned last is used first. Dead entries are
        // passed over: with slots 4 and 7 waiting and 7 destroyed, 7 is forgotten and 4 is used.
        while (!waiting.empty() && found < 0) {
            uint32_t i = waiting.back();
            waiting.pop_back();
            if (instances_[i].object)
                found = static_cast<int>(i);
            else
                Forget(i);  // destroyed while waiting (its pool object went with a world reset)
        }
    }
    if (found < 0) {
        if (!Templates::Exists(templateName)) {
            Log::Error("Pools: cannot spawn unknown template '" + std::string(templateName) + "' in pool '" +
                       name_ + "'");
            return {};
        }
        // Sweeps before creating, so that a slot freed here can be taken again just below. The
        // count includes attempts that fail to load.
        if (++creationsSinceSweep_ >= kSweepEvery) Sweep();
        SceneObject* created = world_.Instantiate(templateName, position, rotation, &holder, false);
        if (!created) return {};  // the load error is logged by Instantiate
        Instance inst;
        inst.object = created;
        inst.templateIndex = TemplateIndex(templateName);
        // Read before a spawn can change it, so that a later spawn without a scale gets the
        // template's own back.
        inst.templateScale = created->transform.LocalScale();
        uint32_t index;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
            instances_[index] = inst;  // forgotten is false again
        } else {
            index = static_cast<uint32_t>(instances_.size());
            instances_.push_back(inst);
        }
        byHandle_[Key(created->Handle())] = index;
        found = static_cast<int>(index);
    }

    uint32_t index = static_cast<uint32_t>(found);
    SceneObject* object = instances_[index].object.Get();
    Transform* target = parent ? parent : &holder;
    if (object->transform.Parent() != target) object->transform.SetParent(target, false);
    // Comes after the parent is set, because the world position has to hold under the new parent.
    object->transform.SetPositionAndRotation(position, rotation);
    object->transform.SetLocalScale(scale ? *scale : instances_[index].templateScale);
    // A fresh id makes handles and delayed requests from earlier spawns stale. It is set before
    // activation, so that OnEnable can already track or despawn the object.
    instances_[index].spawnId = nextSpawnId_++;

    // Taken before activation, because OnEnable may destroy the object; the raw pointer is used
    // afterwards only if this reference still holds.
    Ref<SceneObject> ref(object);
    object->SetActive(true);
    // OnEnable may have despawned or destroyed it again; only a live spawn hears "OnSpawned".
    if (ref && IsSpawned(object)) object->SendMessage(OnSpawnedId(), kNoArg, false);
    // Can be empty, or name an object already back in the pool, when a receiver ended the spawn.
    return ref;
}

bool SpawnPool::Prepare(std::string_view templateName) {
    if (templateIndex_.count(templateName)) return true;
    if (!Templates::Exists(templateName)) {
        Log::Error("Pools: cannot offer unknown template '" + std::string(templateName) + "' in pool '" +
                   name_ + "'");
        return false;
    }
    TemplateIndex(templateName);
    return true;
}

std::vector<std::string> SpawnPool::TemplateNames() const {
    std::vector<std::string> names;
    names.reserve(templates_.size());
    for (const TemplateSlot& t : templates_) names.push_back(t.name);
    return names;
}

int SpawnPool::FindInstance(const SceneObject* object) const {
    if (!object) return -1;
    auto it = byHandle_.find(Key(object->Handle()));
    if (it == byHandle_.end()) return -1;
    // The slot must still refer to this very object; otherwise the answer is -1, as for an object
    // the pool did not make.
    return instances_[it->second].object == object ? static_cast<int>(it->second) : -1;
}

bool SpawnPool::IsSpawned(const SceneObject* object) const {
    int i = FindInstance(object);
    return i >= 0 && instances_[static_cast<size_t>(i)].spawnId != 0;
}

PooledRef SpawnPool::Track(SceneObject* object) const {
    int i = FindInstance(object);
    if (i < 0 || instances_[static_cast<size_t>(i)].spawnId == 0) return {};
    return {Ref<SceneObject>(object), instances_[static_cast<size_t>(i)].spawnId};
}

bool SpawnPool::IsCurrent(const PooledRef& handle) const {
    // Without this test a handle with spawn id 0 would match a waiting instance, whose id is 0
    // too.
    if (!handle) return false;
    int i = FindInstance(handle.Get());
    return i >= 0 && instances_[static_cast<size_t>(i)].spawnId == handle.spawnId;
}

void SpawnPool::Despawn(const PooledRef& handle) {
    if (IsCurrent(handle)) DespawnNow(static_cast<uint32_t>(FindInstance(handle.Get())));
}

void SpawnPool::Despawn(SceneObject* object, float delay) {
    int i = FindInstance(object);
    if (i < 0) {
        if (object)
            Log::Warning("Pools: '" + object->name + "' was not spawned by pool '" + name_ + "'; left alone");
        return;
    }
    Instance& inst = instances_[static_cast<size_t>(i)];
    if (inst.spawnId == 0) return;  // already back in the pool
    if (delay > 0.0f) {
        // Stores the spawn id, so the request cannot end a later spawn. Asked at time 10 with a
        // delay of 2.5, it runs in the first Tick whose time is 12.5 or more.
        delayed_.push_back({object->Handle(), inst.spawnId, world_.time.time + delay});
        return;
    }
    DespawnNow(static_cast<uint32_t>(i));
}

void SpawnPool::DespawnNow(uint32_t index) {
    // Copies, not references into instances_: a receiver may spawn, and the vector may then move
    // its elements.
    Ref<SceneObject> ref = instances_[index].object;
    uint64_t spawnId = instances_[index].spawnId;
    if (!ref) {
        Forget(index);
        return;
    }
    ref->SendMessage(OnDespawnedId(), kNoArg, false);
    // A receiver may have despawned it (or destroyed it) already.
    if (!ref) {
        Forget(index);
        return;
    }
    // A changed id means that a receiver has ended this spawn, and perhaps started another on the
    // same instance, which must not be cut short.
    if (instances_[index].spawnId != spawnId) return;
    // Cleared before SetActive, so that a Despawn called from OnDisable returns early and the slot
    // is not queued twice.
    instances_[index].spawnId = 0;
    ref->SetActive(false);
    if (!ref) {
        Forget(index);
        return;
    }
    if (holder_ && ref->transform.Parent() != &holder_->transform)
        ref->transform.SetParent(&holder_->transform, false);
    // Queued last, so that Spawn cannot hand the instance out while it is still being disabled or
    // moved.
    templates_[instances_[index].templateIndex].waiting.push_back(index);
}

void SpawnPool::Forget(uint32_t index) {
    Instance& inst = instances_[index];
    // A slot must enter freeSlots_ once only, or two later instances would share it.
    if (inst.forgotten) return;
    std::erase(templates_[inst.templateIndex].waiting, index);
    // The key comes from the old reference, so the entry has to go before the slot is reset.
    byHandle_.erase(Key(inst.object.Handle()));
    inst = Instance{};
    inst.forgotten = true;
    freeSlots_.push_back(index);
}

void SpawnPool::Sweep() {
    creationsSinceSweep_ = 0;
    // Slots are freed in place, not erased, because byHandle_ and the waiting lists refer to them
    // by index.
    for (uint32_t i = 0; i < instances_.size(); ++i)
        if (!instances_[i].forgotten && !instances_[i].object) Forget(i);
}

void SpawnPool::DespawnAll() {
    std::vector<std::pair<uint64_t, uint32_t>> spawned;
    for (uint32_t i = 0; i < instances_.size(); ++i)
        if (instances_[i].spawnId != 0) spawned.emplace_back(instances_[i].spawnId, i);
    // Ids rise with each spawn, so this despawns the oldest first. The list is a snapshot: spawns
    // that receivers start meanwhile have new ids and are left running.
    std::sort(spawned.begin(), spawned.end());
    for (auto& [id, i] : spawned)
        if (instances_[i].spawnId == id) DespawnNow(i);
}

std::vector<SceneObject*> SpawnPool::Spawned() const {
    std::vector<std::pair<uint64_t, SceneObject*>> live;
    for (const Instance& inst : instances_)
        if (inst.spawnId != 0)
            if (SceneObject* o = inst.object.Get()) live.emplace_back(inst.spawnId, o);
    std::sort(live.begin(), live.end());
    std::vector<SceneObject*> out;
    out.reserve(live.size());
    for (auto& [id, o] : live) out.push_back(o);
    return out;
}

size_t SpawnPool::SpawnedCount() const {
    size_t n = 0;
    // An instance destroyed while spawned keeps its id until it is forgotten, so the object is
    // tested as well.
    for (const Instance& inst : instances_) n += inst.spawnId != 0 && inst.object;
    return n;
}

size_t SpawnPool::InstanceCount() const {
    size_t n = 0;
    for (const Instance& inst : instances_) n += static_cast<bool>(inst.object);
    return n;
}

void SpawnPool::Tick(double now) {
    if (delayed_.empty()) return;
    // Due requests are taken out before any runs: a despawn's receivers may queue new ones.
    std::vector<DelayedDespawn> due;
    // The last request fills the gap, so i stays put to test it. At time 6 with requests due at 5,
    // 9 and 3, the loop takes 5, then 3, and keeps 9.
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].at <= now) {
            due.push_back(delayed_[i]);
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // The swaps above mix up the order, so the requests are sorted to run earliest first.
    std::sort(due.begin(), due.end(),
              [](const DelayedDespawn& a, const DelayedDespawn& b) { return a.at < b.at; });
    for (const DelayedDespawn& d : due) {
        auto it = byHandle_.find(Key(d.object));
        if (it == byHandle_.end()) continue;
        // Only the spawn the request was made for: a later reuse of the instance has another id.
        if (instances_[it->second].spawnId == d.spawnId) DespawnNow(it->second);
    }
}

}  // namespace engine
