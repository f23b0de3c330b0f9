#pragma once
#include <memory>
#include <string>

namespace engine {

// A loaded (or loading) scene instance. Handles are never reused, so an unload bound to one handle
// never hits a later load of the same name.
struct Scene {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
};

// The progress of an asynchronous scene load or unload. Loads stop at 0.9 until allowActivation is set.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    int sceneHandle() const { return sceneHandle_; }

private:
    friend class Scenes;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
    std::string sceneName_;
    int sceneHandle_ = 0;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
