#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class World;

// Scene instances of a world: single and additive loads (asynchronous with deferred activation) and
// unloads by name. Scene files are content/scenes/<name>.json.
class Scenes {
public:
    explicit Scenes(World& world);

    int CreateScene(std::string name);
    const Scene* ActiveScene() const;
    int activeSceneHandle() const { return active_; }
    void SetActiveScene(int handle);
    const Scene* FindByName(std::string_view name) const;
    const Scene* FindByHandle(int handle) const;
    int persistentSceneHandle() const { return persistent_; }
    const std::vector<Scene>& All() const { return scenes_; }

    // Replaces every scene but the persistent one at the start of the next frame.
    AsyncOperationPtr LoadScene(std::string_view name);
    AsyncOperationPtr LoadSceneAsync(std::string_view name, bool additive);
    // Bound to the instance loaded under `name` now; a later load of the same name is not touched.
    AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    bool SceneExists(std::string_view name) const;
    // Drops a load (from LoadSceneAsync) that has not activated yet: it ends failed and builds nothing.
    // False when it has finished already.
    bool CancelLoad(const AsyncOperationPtr& load);

    // Advances pending operations; called by the world at the start of each frame.
    void Update();

    // Called after a loaded scene's objects are built and awake (before their Start); `single` is false
    // for an additive load. Listeners may remove themselves, or others, while being called.
    using LoadedListener = std::function<void(const Scene& scene, bool single)>;
    int AddLoadedListener(LoadedListener listener);
    void RemoveLoadedListener(int id);

private:
    struct Pending {
        AsyncOperationPtr op;
        enum Kind { Load, Unload } kind;
        bool additive = false;
        int stage = 0;
        nlohmann::json doc;
        std::string file;
    };
    void Activate(Pending& p);
    void Fail(Pending& p, const std::string& why);
    void UnloadNow(int handle);

    World& world_;
    std::vector<std::pair<int, LoadedListener>> loadedListeners_;
    int nextListenerId_ = 1;
    std::vector<Scene> scenes_;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
    int active_ = 0;
    int persistent_ = 0;
};

}  // namespace engine
