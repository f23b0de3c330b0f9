#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"

namespace engine {
class World;
}

// The executable: sets up folders, preferences and the platform services, loads the first scene and runs
// the frame loop until the game quits or the frame budget of a headless run is spent.
class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();
    // Returns the process exit code.
    int Run();

private:
    bool SetUpFolders();
    bool SetUpPlatform();
    bool SetUpRendering();
    void SetUpAudio();
    bool SetUpInput();
    bool LoadFirstScene();
    void Loop();
    void PumpEvents();
    void SetPaused(bool paused);
    void Shutdown();
    void WriteState();

    CommandLine opt_;
    std::unique_ptr<engine::World> world_;
    engine::AsyncOperationPtr firstScene_;
    struct Platform;
    std::unique_ptr<Platform> platform_;
};
