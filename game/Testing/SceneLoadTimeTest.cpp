/*
 * Starts scene loads by key and logs how long they take, measured in real time from
 * loadingStartTime. A single load is timed by the listener that OnEnable registers. An additive
 * load is also followed by Step, which Update calls once a frame after reading the keys and which
 * moves loadState from Loading through Loaded and Active to Unloading. Awake has to exempt the
 * object from scene unloading, or a single load would remove it before the time could be logged.
 */
#include "game/Testing/SceneLoadTimeTest.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

// Shared by all instances: set when a held-back load is released and cleared in Step once that
// load is done, so that no other is released in between.
bool SceneLoadTimeTest::sceneActivating = false;

void SceneLoadTimeTest::Reflect(engine::TypeBuilder<SceneLoadTimeTest>& t) {
    t.Field("testScene_1", &SceneLoadTimeTest::testScene_1)
        .Field("testScene_2", &SceneLoadTimeTest::testScene_2);
}

void SceneLoadTimeTest::Awake() {
    world().DontDestroyOnLoad(&gameObject());
}

void SceneLoadTimeTest::OnEnable() {
    // Zero stands for no listener, so enabling again never registers a second one.
    if (!listener_)
        listener_ = world().scenes().AddLoadedListener(
            [this](const engine::Scene& scene, bool single) { OnSceneLoaded(scene, single); });
    loadState = LoadState::Unloaded;
    operation_.reset();
}

void SceneLoadTimeTest::OnDisable() {
    // While the world is quitting the removal is skipped, but the number is cleared in either
    // case.
    if (listener_ && !world().isQuitting()) world().scenes().RemoveLoadedListener(listener_);
    listener_ = 0;
    if (!quitting && operation_ && !operation_->isDone())
        engine::Log::Error(
            "SceneLoadTimeTest: the test object was disabled during an active asynchronous load.");
}

double SceneLoadTimeTest::Since() const {
    return engine::Time::realtimeSinceStartup() - loadingStartTime;
}

void SceneLoadTimeTest::LoadSingle(const std::string& sceneName) {
    if (sceneName.empty() || !world().scenes().SceneExists(sceneName)) {
        engine::Log::Warning("SceneLoadTimeTest: there is no scene '" + sceneName + "'.");
        return;
    }
    // Set before the request, so that time spent inside LoadScene itself is counted too.
    loadingStartTime = engine::Time::realtimeSinceStartup();
    world().scenes().LoadScene(sceneName);
}

void SceneLoadTimeTest::LoadAdditive(const std::string& sceneName) {
    _Load(sceneName);
    loadingStartTime = engine::Time::realtimeSinceStartup();
}

void SceneLoadTimeTest::_Load(const std::string& sceneName) {
    if (!isActiveAndEnabled()) return;
    if (loadState == LoadState::Unloading) {
        loadState = LoadState::Loading;
        return;
    }
    if (loadState != LoadState::Unloaded) return;
    engine::Log::Info("Async loading scene: " + sceneName);
    if (sceneName.empty() || !world().scenes().SceneExists(sceneName)) return;
    operation_ = world().scenes().LoadSceneAsync(sceneName, true);
    // Holding activation back splits the load in two: the scene is read first, and TryActivation
    // lets it go live later.
    operation_->allowActivation = false;
    loadState = LoadState::Loading;
}

void SceneLoadTimeTest::TryActivation() {
    if (!operation_) return;
    // A held-back load counts as ready from 0.9, not 1.0: at 0.85 it goes on waiting, and at 0.9
    // it is released.
    if (!operation_->allowActivation && !sceneActivating && operation_->progress() >= 0.9f) {
        operation_->allowActivation = true;
        sceneActivating = true;
    } else if (std::abs(operation_->progress() - 1.0f) < 1e-6f) {
        // Progress is a float, so it is taken as complete within 1e-6 of 1 rather than on exact
        // equality.
        engine::Log::Info("AsyncLoadOp complete time : " + std::to_string(Since()));
    }
}

void SceneLoadTimeTest::Step() {
    switch (loadState) {
        case LoadState::Loading:
            TryActivation();
            // A missing operation counts as finished, so the state cannot stay at Loading with
            // nothing to wait for.
            if (!operation_ || operation_->isDone()) {
                operation_.reset();
                sceneActivating = false;
                loadState = LoadState::Loaded;
                // Runs the Loaded case at once, so that its time is logged in the frame in which
                // the load finished. The call goes only one level deep, as that case does not call
                // Step.
                Step();
            }
            break;
        case LoadState::Loaded:
            engine::Log::Info("Async loaded time is " + std::to_string(Since()) + " seconds.");
            if (!settingUp) {
                settingUp = true;
                loadState = LoadState::Active;
            }
            break;
        // Reached one Update after Loaded, so the time logged here includes that extra frame.
        case LoadState::Active:
            engine::Log::Info("Async activation time is " + std::to_string(Since()) + " seconds.");
            loadState = LoadState::Unloading;
            break;
        case LoadState::Unloading:
            TryActivation();
            break;
        case LoadState::Unloaded:
            break;
    }
}

void SceneLoadTimeTest::Update() {
    auto& input = world().System<engine::Input>();
    if (input.GetKeyUp("W")) {
        // The object outlives scene changes, so starting over has to destroy it explicitly.
        // Returning at once keeps the other keys and Step from acting on it in this frame.
        world().scenes().LoadScene(SceneName);
        world().Destroy(&gameObject());
        return;
    }
    if (input.GetKeyUp("A")) LoadSingle(testScene_1);
    if (input.GetKeyUp("Z")) LoadSingle(testScene_2);
    if (input.GetKeyUp("Q")) LoadAdditive(testScene_1);
    if (input.GetKeyUp("S")) LoadAdditive(testScene_2);
    Step();
}

void SceneLoadTimeTest::OnSceneLoaded(const engine::Scene& scene, bool single) {
    // The test's own scene is not timed, so starting over logs no load time.
    if (scene.name == SceneName) return;
    loadTime = static_cast<float>(Since());
    engine::Log::Info("Load time is " + std::to_string(loadTime) + " seconds.");
}
