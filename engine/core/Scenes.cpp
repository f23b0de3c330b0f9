/*
 * Keeps the list of loaded scenes and carries out loads and unloads as queued operations. The
 * request methods only append to pending_ and hand back an operation to poll; Update, run at the
 * start of a frame, does the work in request order. A load passes from waiting to reading the file
 * to Activate, which clears the old scenes if needed, builds the new one and then tells the
 * listeners. Scenes are referred to by handle, since several may share a name.
 */
#include "engine/core/Scenes.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::string ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}
// The name becomes part of a file path. Dots and slashes are refused, so "../menu" cannot lead out
// of the scenes folder.
bool ValidSceneName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    // The cast matters: std::isalnum is undefined for negative char values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}
}  // namespace

Scenes::Scenes(World& world) : world_(world) {
    // Handles count up from 1, so the persistent scene gets 1, the first active scene 2, and 0 is
    // free to mean "no scene".
    persistent_ = CreateScene("DontDestroyOnLoad");
    active_ = CreateScene("Untitled");
}

int Scenes::CreateScene(std::string name) {
    Scene s;
    s.handle = nextHandle_++;
    s.name = std::move(name);
    s.isLoaded = true;
    scenes_.push_back(s);
    return s.handle;
}

const Scene* Scenes::ActiveScene() const {
    return FindByHandle(active_);
}

void Scenes::SetActiveScene(int handle) {
    if (FindByHandle(handle)) active_ = handle;
}

const Scene* Scenes::FindByName(std::string_view name) const {
    // Searched from the newest, so when a name is loaded twice the later instance is found.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (it->name == name && it->isLoaded) return &*it;
    return nullptr;
}

// The pointer leads into scenes_ and is good only until a scene is created or unloaded.
const Scene* Scenes::FindByHandle(int handle) const {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

bool Scenes::SceneExists(std::string_view name) const {
    return ValidSceneName(name) && Resources::Exists(ScenePath(name));
}

AsyncOperationPtr Scenes::LoadScene(std::string_view name) {
    auto op = LoadSceneAsync(name, false);
    pending_.back().stage = 1;  // no waiting frames: read and activate at the start of the next frame
    return op;
}

// Nothing is checked or read here. A bad name or missing file shows up later, as a failed
// operation, once Update reaches it.
AsyncOperationPtr Scenes::LoadSceneAsync(std::string_view name, bool additive) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    Pending p;
    p.op = op;
    p.kind = Pending::Load;
    p.additive = additive;
    pending_.push_back(std::move(p));
    return op;
}

AsyncOperationPtr Scenes::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    const Scene* s = FindByName(name);
    // An unknown or persistent scene leaves the handle unset, which makes Update fail the request.
    if (s && s->handle != persistent_) op->sceneHandle_ = s->handle;
    Pending p;
    p.op = op;
    p.kind = Pending::Unload;
    pending_.push_back(std::move(p));
    return op;
}

// Activate sets sceneHandle_ before it builds, so a load whose objects are already being created
// can no longer be cancelled.
bool Scenes::CancelLoad(const AsyncOperationPtr& load) {
    // Marked rather than erased: the load may sit in the list Update is walking right now (a scene
    // unloading in this update may disable the component that gives the load up).
    if (!load || load->done_ || load->sceneHandle_) return false;
    load->cancelled_ = true;
    load->failed_ = true;
    load->done_ = true;
    return true;
}

void Scenes::Fail(Pending& p, const std::string& why) {
    Log::Error("Scenes: " + why);
    p.op->failed_ = true;
    p.op->done_ = true;
    p.op->progress_ = 1.0f;
}

void Scenes::UnloadNow(int handle) {
    std::vector<SceneObject*> roots;
    world_.RootObjects(handle, roots);
    // Held as refs because callbacks run by one root may destroy another; the checks below skip
    // those that are gone.
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    // Every object is disabled before any is destroyed, as a scene going away would.
    for (auto& r : refs)
        if (r) world_.DeactivateHierarchy(*r);
    for (auto& r : refs)
        if (r) world_.DestroyImmediate(r.Get());
    // Removed only after its objects, so callbacks during the teardown can still look the scene up
    // by handle.
    std::erase_if(scenes_, [handle](const Scene& s) { return s.handle == handle; });
    // There must be an active scene at all times. The last remaining one in the list other than
    // the persistent scene takes over, or a new empty one if none is left.
    if (active_ == handle) {
        active_ = 0;
        for (auto& s : scenes_)
            if (s.handle != persistent_) active_ = s.handle;
        if (!active_) active_ = CreateScene("Untitled");
    }
}

void Scenes::Activate(Pending& p) {
    if (!p.additive) {
        // Handles are gathered first because UnloadNow changes scenes_, which would invalidate a
        // loop over it.
        std::vector<int> handles;
        for (auto& s : scenes_)
            if (s.handle != persistent_) handles.push_back(s.handle);
        for (int h : handles) UnloadNow(h);
    }
    int handle = CreateScene(p.op->sceneName_);
    // Handle and active scene are set before the build, so code run by Awake already sees the new
    // scene.
    p.op->sceneHandle_ = handle;
    if (!p.additive) active_ = handle;
    std::vector<SceneObject*> roots;
    if (!SceneLoader::Build(world_, p.doc, p.file, handle, nullptr, roots, true)) {
        // The refused file leaves no scene behind that reads as loaded under its name.
        UnloadNow(handle);
        p.op->sceneHandle_ = 0;
        Fail(p, "scene '" + p.op->sceneName_ + "' could not be built");
        return;
    }
    // Marked done before the listeners run, so they see a finished operation.
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    if (loadedListeners_.empty()) return;
    // A copy: listeners may unsubscribe (or load more) while called; removed ones are skipped.
    Scene loaded = *FindByHandle(handle);
    auto listeners = loadedListeners_;
    for (auto& [id, fn] : listeners) {
        bool live = std::any_of(loadedListeners_.begin(), loadedListeners_.end(),
                                [id = id](const auto& l) { return l.first == id; });
        if (live) fn(loaded, !p.additive);
    }
}

int Scenes::AddLoadedListener(LoadedListener listener) {
    int id = nextListenerId_++;
    loadedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Scenes::RemoveLoadedListener(int id) {
    std::erase_if(loadedListeners_, [id](const auto& l) { return l.first == id; });
}

// A load queued by LoadSceneAsync reports 0.1 in the first update; the second reads the file and,
// if allowActivation is set, activates at once. Otherwise it stays at 0.9 in stage 2 and is asked
// again each frame, without holding up the operations behind it.
void Scenes::Update() {
    // Operations are advanced in the order they were asked for; each moves one stage per frame.
    std::vector<Pending> work;
    // Taking the whole list leaves pending_ empty, so callbacks can queue new operations without
    // disturbing this loop.
    work.swap(pending_);
    std::vector<Pending> keep;
    for (auto& p : work) {
        if (p.op->cancelled_) continue;
        if (p.kind == Pending::Unload) {
            // The instance may have gone since the request, for example through a single load
            // queued earlier.
            if (!p.op->sceneHandle_ || !FindByHandle(p.op->sceneHandle_)) {
                Fail(p, "cannot unload scene '" + p.op->sceneName_ + "': it is not loaded");
                continue;
            }
            UnloadNow(p.op->sceneHandle_);
            p.op->progress_ = 1.0f;
            p.op->done_ = true;
            continue;
        }
        if (p.stage == 0) {
            p.op->progress_ = 0.1f;
            p.stage = 1;
            keep.push_back(std::move(p));
            continue;
        }
        if (p.stage == 1) {
            const std::string& name = p.op->sceneName_;
            if (!ValidSceneName(name)) {
                Fail(p, "'" + name + "' is not a scene name");
                continue;
            }
            p.file = ScenePath(name);
            std::string err;
            if (!Resources::ReadJson(p.file, p.doc, &err)) {
                Fail(p, "scene '" + name + "' cannot be loaded: " + err);
                continue;
            }
            p.op->progress_ = 0.9f;
            // No continue here: the same update goes on to the activation check.
            p.stage = 2;
        }
        if (p.stage == 2 && p.op->allowActivation) {
            Activate(p);
            continue;
        }
        keep.push_back(std::move(p));
    }
    // Operations asked for during this update run from the next frame on.
    for (auto& p : pending_) keep.push_back(std::move(p));
    // A load already put in keep may have been cancelled by a callback of a later operation.
    std::erase_if(keep, [](const Pending& p) { return p.op->cancelled_; });
    pending_ = std::move(keep);
}

}  // namespace engine
