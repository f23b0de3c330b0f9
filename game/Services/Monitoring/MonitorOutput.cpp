/*
 * Writes a line of monitoring figures to a label at a fixed interval. Start finds the hub by its
 * tag and takes the game manager and performance monitor from it; the routine then reads both anew
 * on each round, so the label follows their current values.
 */
#include "game/Services/Monitoring/MonitorOutput.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Monitoring/PerformanceMonitor.h"

void MonitorOutput::Reflect(engine::TypeBuilder<MonitorOutput>& t) {
    t.Field("outputLabel", &MonitorOutput::outputLabel)
        .Field("refreshRate", &MonitorOutput::refreshRate, 0.0, 3600.0);
    t.Routine("OutputMonitoring", &MonitorOutput::OutputMonitoring);
}

void MonitorOutput::Start() {
    GManagerGO = world().FindWithTag("GameManager");
    if (!GManagerGO) return;
    GManager = GManagerGO->GetComponent<GameManager>();
    performanceMonitor = GManagerGO->GetComponent<PerformanceMonitor>();
    // When the output is off at this point the routine is not started, and switching it on later
    // does not start it.
    if (GManager && performanceMonitor && performanceMonitor->outputMonitoring())
        StartRoutine("OutputMonitoring");
}

engine::Routine MonitorOutput::OutputMonitoring() {
    while (true) {
        // Checked on each round, so turning the output off hides the object at the next refresh,
        // up to refreshRate seconds later.
        if (!GManager || !performanceMonitor || !performanceMonitor->outputMonitoring()) {
            gameObject().SetActive(false);
            co_return;
        }
        GameManager& hub = *GManager;
        // The placeholder is written into the hub's own fields, so other readers of the chunk
        // names see "NA" as well.
        if (hub.currentChunk.empty()) hub.currentChunk = "NA";
        if (hub.lastChunk.empty()) hub.lastChunk = "NA";
        if (outputLabel)
            outputLabel->SetText("fps  " + std::to_string(performanceMonitor->FramesPerSec()) +
                                 "     i     sm  " + std::to_string(performanceMonitor->systemMemorySize()) +
                                 " mb     i     dif  " + std::to_string(hub.Difficulty) + "     i     cc  " +
                                 hub.currentChunk + "     i     lc  " + hub.lastChunk);
        co_await engine::Seconds(refreshRate);
    }
}
