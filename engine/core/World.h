#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scenes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// Everything that lives in one running game: its objects and scenes, the clock, the routines and the
// engine systems, and the frame that drives them. One world is current at a time (tests make their own).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();

    // Objects are created active, at the root of `scene` (the active scene when -1) or under `parent`.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr, int scene = -1);
    // Destroys at the end of the frame (or after `delay` scaled seconds): OnDisable, then OnDestroy.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(SceneObject* object);
    void DontDestroyOnLoad(SceneObject* object);

    // Searches over active objects unless told otherwise; results are in creation order.
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            o->GetComponents<T>(out);
        }
    }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    void RootObjects(int sceneHandle, std::vector<SceneObject*>& out) const;

    // Instantiates a template of content/templates, or clones an object (its registered fields are
    // copied and references inside the clone remapped). Returns nullptr with a logged error on failure.
    SceneObject* Instantiate(std::string_view templateName, Vector3 position = {},
                             Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr,
                             bool active = true);
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);

    // One frame of `unscaledDelta` seconds (the headless runner passes 1/60).
    void Step(float unscaledDelta);
    // While the application is in the background no frame runs: only real time passes and the systems'
    // early phase reads input (so that a scripted "resume" arrives).
    void IdleStep(float unscaledDelta);
    TimeState time;

    Scenes& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }

    // Creates the system on first use.
    template <typename S>
    S& System() {
        auto it = systems_.find(std::type_index(typeid(S)));
        if (it != systems_.end()) return *static_cast<S*>(it->second.get());
        auto s = std::make_unique<S>();
        S* raw = s.get();
        AddSystem(std::type_index(typeid(S)), std::move(s));
        return *raw;
    }
    template <typename S>
    S* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Ends the run because it cannot go on (content it needs is broken): the executable stops after this
    // frame and exits with a failure code, `reason` as its last line. The first reason is kept.
    void Abort(std::string reason) {
        if (abortReason_.empty()) abortReason_ = std::move(reason);
        quitRequested_ = true;
    }
    const std::string& abortReason() const { return abortReason_; }
    bool isQuitting() const { return quitting_; }
    // Calls OnApplicationQuit everywhere; the world can be destroyed afterwards.
    void ApplicationQuit();

    // Calls `fn` for every live component (used for application-wide notices).
    template <typename F>
    void ForEachComponent(F&& fn) {
        for (size_t i = 0; i < objects_.size(); ++i) {
            SceneObject* o = objects_[i].get();
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (!c->destroyed_) fn(*c);
            }
        }
    }

    // Internal: life-cycle plumbing used by SceneObject and Component.
    void ActivateHierarchy(SceneObject& o);
    void DeactivateHierarchy(SceneObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void SetObjectScene(SceneObject& o, int scene);
    void RunLifecycleWhenBuilt(bool suspended) { buildSuspended_ = suspended; }
    bool buildSuspended() const { return buildSuspended_; }

private:
    enum List { UpdateList = 0, FixedList = 1, LateList = 2 };
    void AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunList(List list);
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void EraseObject(SceneObject* o);
    void CompactObjects();
    void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::unordered_map<const SceneObject*, size_t> objectIndex_;
    std::vector<Component*> lists_[3];
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> orderedSystems_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::string abortReason_;
    bool quitting_ = false;
    bool buildSuspended_ = false;
    bool systemsUnsorted_ = false;

    // Index loop: a system may be created by another one's pass.
    template <typename F>
    void ForEachSystem(F&& fn) {
        for (size_t i = 0; i < orderedSystems_.size(); ++i) fn(*orderedSystems_[i]);
    }
};

}  // namespace engine
