#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// On the hub's object: samples the frame rate while a game is being played (at most 100 samples a game,
// clamped to 0..60) and reads the device's memory size, for the monitoring overlay.
class PerformanceMonitor : public engine::Component {
public:
    static constexpr const char* MonitoringOutputKey = "OM";
    static constexpr int MaxSamplesPerGame = 100;
    static constexpr int MaxFrameRate = 60;
    static constexpr float SamplePause = 2.0f;

    float frequency = 0.5f;

    bool outputMonitoring() const { return outputMonitoring_; }
    int systemMemorySize() const { return systemMemorySize_; }
    int FramesPerSec() const { return framesPerSec_; }
    const std::vector<int>& storedFPS() const { return storedFPS_; }

    // A debug button's: flips the overlay and stores the choice, only while the play manager's debug
    // switch is on.
    void ToggleMonitoringOutput();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<PerformanceMonitor>& t);

private:
    engine::Routine GetFPS();
    void OnNewGame();

    engine::Ref<GameManager> gameManager;
    bool outputMonitoring_ = false;
    int systemMemorySize_ = 0;
    int framesPerSec_ = 0;
    std::vector<int> storedFPS_;
};
