/*
 * Samples the frame rate in an endless routine and holds the switch for the monitoring overlay.
 * Awake fetches the game manager, which the event subscription and the sampling both depend on,
 * and starts the routine. Each new game empties the sample list, which also lets a routine that
 * had reached its limit sample again.
 */
#include "game/Services/Monitoring/PerformanceMonitor.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Monitoring/FrameRateSample.h"

void PerformanceMonitor::Reflect(engine::TypeBuilder<PerformanceMonitor>& t) {
    t.Field("frequency", &PerformanceMonitor::frequency, 0.0, 3600.0);
    t.Message("ToggleMonitoringOutput", &PerformanceMonitor::ToggleMonitoringOutput);
    t.Routine("GetFPS", &PerformanceMonitor::GetFPS);
}

void PerformanceMonitor::Awake() {
    gameManager = GetComponent<GameManager>();
    if (!gameManager) return;
    systemMemorySize_ = engine::Application::systemMemorySize();
    outputMonitoring_ = engine::PlayerPrefs::GetBool(MonitoringOutputKey, false);
    StartRoutine("GetFPS");
}

void PerformanceMonitor::OnEnable() {
    if (gameManager) gameManager->OnNewGame.Add(this, &PerformanceMonitor::OnNewGame);
}

void PerformanceMonitor::OnDisable() {
    // The unsubscription is skipped while the application quits or pauses.
    if (GameManager::ApplicationIsQuittingOrPausing() || !gameManager) return;
    gameManager->OnNewGame.Remove(this, &PerformanceMonitor::OnNewGame);
}

void PerformanceMonitor::OnNewGame() {
    storedFPS_.clear();
}

void PerformanceMonitor::ToggleMonitoringOutput() {
    Ombrel* ombrel = Ombrel::HasInstance() ? Ombrel::Instance() : nullptr;
    // Without an existing play manager in debug mode the switch is ignored and nothing is stored.
    if (!ombrel || !ombrel->debugMode) return;
    outputMonitoring_ = !outputMonitoring_;
    engine::PlayerPrefs::SetBool(MonitoringOutputKey, outputMonitoring_);
}

engine::Routine PerformanceMonitor::GetFPS() {
    co_await engine::Seconds(SamplePause);
    FrameRateSample sample;
    while (true) {
        // At the limit the routine idles instead of ending, since a new game can clear the list.
        if (gameManager && gameManager->playing && storedFPS_.size() < MaxSamplesPerGame) {
            sample.Mark();
            co_await engine::Seconds(frequency);
            // The wait between Mark and here is the measuring interval: 45 frames in 0.5 s make
            // 90, stored as 60.
            framesPerSec_ = std::clamp(sample.RoundedRate(), 0, MaxFrameRate);
            storedFPS_.push_back(framesPerSec_);
        }
        // Stands outside the condition so that the loop also yields when no game is played;
        // otherwise it would spin without end.
        co_await engine::Seconds(SamplePause);
    }
}
