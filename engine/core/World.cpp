/*
 * Runs the frame and the life of scene objects and their components. Step drives it: fixed steps,
 * then Start, Update, routines, LateUpdate, the systems' late passes and the queued destruction.
 * Activation passes components through EnableComponent into pendingStart_, and RunStarts moves
 * them to the lists that RunList walks. Hooks may create, disable or destroy things meanwhile, so
 * list entries are nulled and compacted later, Destroy is queued, and flags are checked again
 * after hooks. objects_ keeps creation order and objectIndex_ maps each object to its slot; the
 * two must change together.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Live worlds in creation order; the newest is current. Tests may replace a world while another lives.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> w;
    return w;
}
World* g_current = nullptr;
}  // namespace

World::World() {
    LiveWorlds().push_back(this);
    g_current = this;
    TypeRegistry::Finalize();
    routines_ = std::make_unique<RoutineScheduler>(*this);
    scenes_ = std::make_unique<Scenes>(*this);
}

World::~World() {
    quitting_ = true;
    // Tear down without life-cycle calls into half-destroyed systems: disable and destroy everything first.
    std::vector<SceneObject*> roots;
    // The roots are collected first because DestroyNow compacts objects_, which would upset a loop
    // over it.
    for (auto& o : objects_)
        if (!o->transform.Parent()) roots.push_back(o.get());
    for (SceneObject* r : roots) DestroyNow(*r);
    objects_.clear();
    routines_.reset();
    // These are raw pointers into systems_, so they go before their owners do.
    orderedSystems_.clear();
    systems_.clear();
    StateSnapshot::Clear();
    std::erase(LiveWorlds(), this);
    // Falls back to the newest world still alive, or to none.
    g_current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

World* World::Current() {
    return g_current;
}
// Requires a living world; use Current where there may be none.
World& World::Get() {
    return *g_current;
}

void World::AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s) {
    // A system created during a pass joins at the end of the list; it is put in order before the next frame,
    // so no pass ever walks a list that is being re-sorted.
    orderedSystems_.push_back(s.get());
    systemsUnsorted_ = true;
    systems_.emplace(t, std::move(s));
}

SceneObject* World::CreateObject(std::string name, Transform* parent, int scene) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    // A parent's scene takes precedence over the argument; without a parent, a negative handle
    // means the active scene.
    raw->scene_ = parent ? parent->gameObject().scene_ : (scene >= 0 ? scene : scenes_->activeSceneHandle());
    // The size before push_back is the index the new object is about to get.
    objectIndex_[raw] = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) {
        // Linked directly, leaving the local values at their defaults, so the object starts out at
        // its parent's place.
        raw->transform.parent_ = parent;
        parent->children_.push_back(&raw->transform);
    }
    // While a build is suspended the object stays inactive, and the builder calls
    // ActivateHierarchy once components and fields are complete.
    if (!buildSuspended_) {
        bool parentActive = !parent || parent->gameObject().activeInHierarchy();
        if (parentActive) raw->activeInHierarchy_ = true;  // no components yet: nothing to call
    }
    return raw;
}

// Appends to out without clearing it, so results of several scenes can be gathered in one vector.
void World::RootObjects(int sceneHandle, std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (!o->transform.Parent() && o->scene_ == sceneHandle && !o->destroying_) out.push_back(o.get());
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    // Objects are scanned in creation order, so the oldest active match is returned.
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
}

SceneObject* World::Find(std::string_view name, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroying_ && (includeInactive || o->activeInHierarchy_) && o->name == name) return o.get();
    return nullptr;
}

// --- life cycle ---

void World::ActivateHierarchy(SceneObject& o) {
    // An object becomes active when it is active itself and so is its parent. Its own components
    // are woken before its children, so a parent's Awake runs ahead of a child's.
    if (o.destroying_ || !o.activeSelf_ || o.activeInHierarchy_) return;
    Transform* p = o.transform.Parent();
    if (p && !p->gameObject().activeInHierarchy_) return;
    o.activeInHierarchy_ = true;
    // Hooks can free o, so self is tested before o is read again. The loop goes by index because a
    // hook may also add components.
    Ref<SceneObject> self(&o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // A hook may deactivate or destroy this object: stop as soon as it does.
        if (!self || !o.activeInHierarchy_) return;
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested activation does not run Awake a second time. A
            // disabled component is woken too; it just isn't enabled afterwards.
            c->awoken_ = true;
            c->Awake();
        }
        if (self && o.activeInHierarchy_ && c->enabled_ && !c->running_ && !c->destroyed_)
            EnableComponent(*c);
    }
    if (!self || !o.activeInHierarchy_) return;
    // A copy, since hooks may change the child list during the walk.
    std::vector<Transform*> kids = o.transform.Children();
    for (Transform* k : kids) {
        if (!self || !o.activeInHierarchy_) return;
        // The child may have been moved away or destroyed by an earlier hook.
        if (k->Parent() != &o.transform) continue;
        ActivateHierarchy(k->gameObject());
    }
}

void World::DeactivateHierarchy(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    // Cleared before any hook runs, so EnableComponent refuses components of this object from here
    // on. activeSelf_ is left alone, which lets a later activation bring back the same children.
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Routines stop even on components that are not running.
        c->StopAllRoutines();
        if (c->running_) DisableComponent(*c);
    }
    std::vector<Transform*> kids = o.transform.Children();
    for (Transform* k : kids)
        if (k->Parent() == &o.transform) DeactivateHierarchy(k->gameObject());
}

void World::EnableComponent(Component& c) {
    if (c.running_ || c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have disabled or destroyed the component, or already enabled it, so the
        // conditions are tested again.
        if (c.running_ || c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
    }
    c.running_ = true;
    c.OnEnable();
    // OnEnable may switch the component off again; it must not be queued then. One that has not
    // started waits in pendingStart_, which keeps Update from running before Start.
    if (!c.running_) return;
    if (!c.started_)
        pendingStart_.push_back(&c);
    else
        AddToLists(c);
}

void World::DisableComponent(Component& c) {
    if (!c.running_) return;
    // Cleared first, so a nested call from OnDisable returns at once. A component disabled before
    // its Start leaves the queue and is queued again when next enabled.
    c.running_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    // The order of these flags has to agree with the List enum. A listIndex_ of -1 means the
    // component is not in that list.
    bool skip[3] = {c.noUpdate_, c.noFixedUpdate_, c.noLateUpdate_};
    for (int l = 0; l < 3; ++l) {
        if (skip[l] || c.listIndex_[l] >= 0) continue;
        c.listIndex_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        int idx = c.listIndex_[l];
        if (idx < 0) continue;
        // Erasing here would shift later entries, making a running pass skip one and leaving the
        // other stored indices wrong.
        lists_[l][static_cast<size_t>(idx)] = nullptr;  // compacted after the list runs, keeping order
        c.listIndex_[l] = -1;
    }
    std::erase(pendingStart_, &c);
}

void World::RunList(List list) {
    auto& v = lists_[list];
    // Components added during the pass lie beyond n and wait for the next pass. v is indexed anew
    // each time, as a hook may make it reallocate.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (!c) continue;
        switch (list) {
            case UpdateList:
                c->Update();
                break;
            case FixedList:
                c->FixedUpdate();
                break;
            case LateList:
                c->LateUpdate();
                break;
        }
        // The base hook marks components that do not override it; drop them from this list for good.
        if (v[i] == c) {
            // The slot still holding c shows that the hook did not remove the component, so its
            // flags can be read; a removed one may be freed by now.
            bool drop = (list == UpdateList && c->noUpdate_) || (list == FixedList && c->noFixedUpdate_) ||
                        (list == LateList && c->noLateUpdate_);
            if (drop) {
                v[i] = nullptr;
                c->listIndex_[list] = -1;
            }
        }
    }
    // Compact, keeping order and fixing the stored indices.
    size_t w = 0;
    // Covers entries added during the pass as well. For [A, null, B], A stays at 0, B moves to 1
    // and the list shrinks to 2.
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[w] = v[i];
        v[w]->listIndex_[list] = static_cast<int>(w);
        ++w;
    }
    v.resize(w);
}

void World::RunStarts() {
    // Start may enable further components; they start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->running_) continue;
        // Set before the call, so Start runs once even if the component is disabled and enabled
        // again inside it.
        c->started_ = true;
        c->Start();
        // Step calls RunStarts ahead of the update list, so a component gets its first Update in
        // the same frame as its Start.
        if (c->running_ && !c->destroyed_) AddToLists(*c);
    }
    pendingStart_.clear();
}

// --- destruction ---

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0.0f) {
        // The delay runs on scaled game time: 2 seconds requested at time 5 fall due at 7. Until
        // then the object is not marked and can still be found.
        delayedDestroy_.push_back({Ref<SceneObject>(object), time.time + delay});
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(*object, subtree);
    // The whole subtree is marked at once, which hides it from the Find methods and bars
    // activation, though the objects exist until FlushDestroyed. Only the top is queued, because
    // DestroyNow collects the subtree again.
    for (SceneObject* o : subtree) o->destroying_ = true;
    pendingDestroy_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // Not marked here, so a component may be queued twice; FlushDestroyed then no longer finds it
    // the second time.
    pendingComponentDestroy_.push_back(component);
}

// Does not wait for the end of the frame: pointers into the subtree are invalid on return.
void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    DestroyNow(*object);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The entire tree moves to the persistent scene, even when a child is passed in.
    SceneObject& root = object->transform.Root().gameObject();
    SetObjectScene(root, scenes_->persistentSceneHandle());
}

void World::SetObjectScene(SceneObject& o, int scene) {
    o.scene_ = scene;
    for (Transform* k : o.transform.Children()) SetObjectScene(k->gameObject(), scene);
}

// Lists each parent ahead of its descendants; DestroyNow relies on this when it erases in reverse.
void World::CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* k : o.transform.Children()) CollectSubtree(k->gameObject(), out);
}

void World::DestroyNow(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    // Marked before any hook runs, so that hooks cannot reactivate parts of the subtree.
    for (SceneObject* o : subtree) o->destroying_ = true;
    DeactivateHierarchy(root);
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            c->StopAllRoutines();
            // OnDestroy goes to components whose Awake ran; the flag is set first so that a nested
            // destruction does not repeat it.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            RemoveFromLists(*c);
        }
    }
    // Takes the root out of its surviving parent's child list before the memory goes.
    root.transform.DetachFromParent();
    // Children first, so that no object outlives the parent it points at.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) EraseObject(*it);
    CompactObjects();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.StopAllRoutines();
    if (c.running_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    RemoveFromLists(c);
    auto& comps = c.object_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == &c) {
            // This frees c, so nothing may touch it afterwards.
            comps.erase(it);
            break;
        }
    }
}

void World::EraseObject(SceneObject* o) {
    auto it = objectIndex_.find(o);
    if (it == objectIndex_.end()) return;
    size_t idx = it->second;
    objectIndex_.erase(it);
    // The children were erased earlier in the reverse pass, so these pointers no longer lead
    // anywhere. CompactObjects has to follow before anything walks objects_, since the lookups
    // dereference every slot.
    o->transform.children_.clear();
    objects_[idx].reset();  // the slot is compacted by CompactObjects, keeping creation order
}

void World::CompactObjects() {
    size_t w = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        if (w != i) objects_[w] = std::move(objects_[i]);
        // Every index is rewritten, because one gap moves all objects behind it.
        objectIndex_[objects_[w].get()] = w;
        ++w;
    }
    objects_.resize(w);
}

void World::FlushDestroyed() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (!delayedDestroy_[i].object) {
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else if (time.time >= delayedDestroy_[i].at) {
            SceneObject* o = delayedDestroy_[i].object.Get();
            // No increment here, as the next entry slides into this position. Destroy without a
            // delay puts the object in the queue handled just below.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
    // OnDisable and OnDestroy may queue further destruction, so this repeats until both queues are
    // empty. Swapping into a local vector lets new requests collect in the member without
    // disturbing the loop.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            // The component may have gone with its object already.
            bool alive = false;
            // c may point at freed memory, so it is compared by address and not dereferenced until
            // an owner is found.
            for (auto& o : objects_) {
                for (auto& cc : o->components_)
                    if (cc.get() == c) alive = true;
                if (alive) break;
            }
            if (alive) DestroyComponentNow(*c);
        }
        std::vector<SceneObject*> objs;
        objs.swap(pendingDestroy_);
        // Destroying one entry can take another with it; the references let the loop skip those.
        std::vector<Ref<SceneObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (r) DestroyNow(*r);
    }
}

// --- instantiation ---

SceneObject* World::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                Transform* parent, bool active) {
    const nlohmann::json* doc = Templates::Get(templateName);
    if (!doc) {
        Log::Error("Instantiate: unknown template '" + std::string(templateName) + "'");
        return nullptr;
    }
    std::vector<SceneObject*> roots;
    if (!SceneLoader::Build(*this, *doc, "templates/" + std::string(templateName) + ".json",
                            parent ? parent->gameObject().sceneHandle() : scenes_->activeSceneHandle(),
                            parent, roots, false) ||
        roots.empty()) {
        return nullptr;
    }
    SceneObject* root = roots.front();
    // Position and rotation are in world space and set before activation, so Awake and OnEnable
    // already see them.
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
    if (!active) root->activeSelf_ = false;
    if (root->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy())) ActivateHierarchy(*root);
    return root;
}

namespace {
// Copies names, tags, layers and local transforms, and records each original with its clone in
// map. Components follow in a second step, once all the objects exist. Without a parent, the clone
// goes into the original's scene.
SceneObject* CloneTree(World& w, const SceneObject& src, Transform* parent,
                       std::unordered_map<const SceneObject*, SceneObject*>& map) {
    SceneObject* o = w.CreateObject(src.name, parent, src.sceneHandle());
    o->tag = src.tag;
    o->layer = src.layer;
    o->transform.SetLocalPosition(src.transform.LocalPosition());
    o->transform.SetLocalRotation(src.transform.LocalRotation());
    o->transform.SetLocalScale(src.transform.LocalScale());
    map[&src] = o;
    for (Transform* k : src.transform.Children()) CloneTree(w, k->gameObject(), &o->transform, map);
    return o;
}
}  // namespace

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    // Restored at the end, so cloning during a suspended build does not end that suspension.
    bool wasSuspended = buildSuspended_;
    buildSuspended_ = true;
    std::unordered_map<const SceneObject*, SceneObject*> map;
    SceneObject* root = CloneTree(*this, original, parent, map);
    for (auto& [src, dst] : map) {
        dst->activeSelf_ = src->activeSelf_;
        dst->activeInHierarchy_ = false;
        for (auto& c : src->components_) {
            // Types without a create function, such as abstract ones, cannot be copied.
            if (c->destroyed_ || !c->type_ || !c->type_->create) continue;
            Component* copy = dst->AddComponent(*c->type_);
            if (!copy) continue;
            copy->enabled_ = c->enabled_;
            // Copies the registered fields; other members keep what the constructor gave them.
            for (auto& f : c->type_->fields) f.copy(*copy, *c);
        }
    }
    // References into the original hierarchy point at the clone's own objects.
    for (auto& [src, dst] : map) {
        // A separate pass, since a reference may point at an object whose components the first
        // pass had not yet created. If A refers to its child B, the clone of A now refers to the
        // clone of B; targets outside the original tree are kept.
        for (auto& c : dst->components_) {
            if (!c->type_) continue;
            for (auto& f : c->type_->fields)
                if (f.remap) f.remap(*c, map);
        }
    }
    buildSuspended_ = wasSuspended;
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
    if (root->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy())) ActivateHierarchy(*root);
    return root;
}

// --- the frame ---

void World::Step(float unscaledDelta) {
    // A long frame is cut to the maximum. With a maximum of 0.1 and timeScale 0.5, a delta of 0.5
    // adds 0.1 to unscaledTime and 0.05 to time, while realtime gets the full 0.5.
    float dt = std::min(unscaledDelta, time.maximumDeltaTime);
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.unscaledTime += dt;
    time.realtime += unscaledDelta;
    // Computed now because the fixed steps overwrite time.time.
    double frameEnd = time.time + time.deltaTime;

    if (systemsUnsorted_) {
        // Stable, so systems of equal order keep the order they were added in.
        std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                         [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
        systemsUnsorted_ = false;
    }
    scenes_->Update();
    ForEachSystem([](WorldSystem& s) { s.EarlyUpdate(); });

    // As many fixed steps as the scaled time needs; none at time scale 0.
    while (time.fixedTime + time.fixedDeltaTime <= frameEnd + 1e-9) {
        // With a step of 0.02, fixedTime at 0.10 and frameEnd at 0.15, steps run at 0.12 and 0.14,
        // and the remaining 0.01 carries over. The 1e-9 keeps rounding from losing a step that
        // ends exactly on the frame.
        time.inFixedStep = true;
        time.fixedTime += time.fixedDeltaTime;
        time.time = time.fixedTime;
        time.fixedStepCount++;
        ForEachSystem([](WorldSystem& s) { s.BeforeFixedUpdate(); });
        RunList(FixedList);
        ForEachSystem([this](WorldSystem& s) { s.FixedStep(time.fixedDeltaTime); });
        routines_->TickFixed();
        time.inFixedStep = false;
    }
    time.time = frameEnd;

    RunStarts();
    RunList(UpdateList);
    routines_->TickFrame();
    RunList(LateList);
    ForEachSystem([](WorldSystem& s) { s.AfterLateUpdate(); });
    ForEachSystem([](WorldSystem& s) { s.Audio(); });
    ForEachSystem([](WorldSystem& s) { s.Render(); });
    // After rendering, so objects destroyed during the frame stay in memory until then, and before
    // EndOfFrame, so the systems finish the frame without them.
    FlushDestroyed();
    ForEachSystem([](WorldSystem& s) { s.EndOfFrame(); });
}

// Game time and frameCount stand still here; components, routines and queued destruction do not
// run.
void World::IdleStep(float unscaledDelta) {
    time.realtime += unscaledDelta;
    ForEachSystem([](WorldSystem& s) { s.EarlyUpdate(); });
}

void World::SetApplicationPaused(bool paused) {
    // Repeated reports of the same state are dropped, so each change is delivered once, to the
    // systems before the components.
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachSystem([paused](WorldSystem& s) { s.OnApplicationPause(paused); });
    ForEachComponent([paused](Component& c) {
        if (c.isActiveAndEnabled()) c.OnApplicationPause(paused);
    });
}

void World::SetApplicationFocus(bool focused) {
    // No state is stored, so every call is passed on, even with an unchanged value.
    ForEachComponent([focused](Component& c) {
        if (c.isActiveAndEnabled()) c.OnApplicationFocus(focused);
    });
}

void World::ApplicationQuit() {
    // The quit hooks run at most once, and not at all once the destructor has set the flag.
    if (quitting_) return;
    quitting_ = true;
    ForEachComponent([](Component& c) {
        if (c.isActiveAndEnabled()) c.OnApplicationQuit();
    });
}

}  // namespace engine
