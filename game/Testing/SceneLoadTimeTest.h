#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

// The scene-load timing test, in its own scene "SceneLoadTimeTest": keys load two test scenes singly
// (A, Z) or additively with activation held back (Q, S), W starts over, and the load and activation
// times are logged. The object survives the loads it starts.
class SceneLoadTimeTest : public engine::Component {
public:
    enum class LoadState { Unloaded = 0, Loading = 1, Loaded = 2, Unloading = 3, Active = 4 };
    static constexpr const char* SceneName = "SceneLoadTimeTest";

    std::string testScene_1;
    std::string testScene_2;

    LoadState State() const { return loadState; }
    float LoadTime() const { return loadTime; }

    // Single loads in place of the current scene, timed until they finish.
    void LoadSingle(const std::string& sceneName);
    // An additive load with activation held back, activated once it is ready.
    void LoadAdditive(const std::string& sceneName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { quitting = true; }

    static void Reflect(engine::TypeBuilder<SceneLoadTimeTest>& t);

private:
    void _Load(const std::string& sceneName);
    void TryActivation();
    void Step();
    void OnSceneLoaded(const engine::Scene& scene, bool single);
    double Since() const;

    double loadingStartTime = 0.0;
    float loadTime = 0.0f;
    engine::AsyncOperationPtr operation_;
    LoadState loadState = LoadState::Unloaded;
    bool quitting = false;
    bool settingUp = false;
    int listener_ = 0;
    static bool sceneActivating;
};
