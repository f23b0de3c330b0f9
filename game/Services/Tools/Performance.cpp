/*
 * Samples the frame rate just after start and stores whether it was low. Start clears the old flag
 * and launches a routine by name, which waits, takes its samples one after another and writes the
 * flag last, so until then the key is absent.
 */
#include "game/Services/Tools/Performance.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Services/Monitoring/FrameRateSample.h"

void Performance::Reflect(engine::TypeBuilder<Performance>& t) {
    // StartRoutine looks the routine up by this string, so both places must spell it alike.
    t.Routine("CheckPerformance", &Performance::CheckPerformance);
}

void Performance::Start() {
    engine::PlayerPrefs::DeleteKey(LowPerformanceKey);
    // Deleted just above, so the check runs at every start.
    if (!engine::PlayerPrefs::HasKey(LowPerformanceKey)) StartRoutine("CheckPerformance");
}

engine::Routine Performance::CheckPerformance() {
    co_await engine::Seconds(0.4f);
    long long sum = 0;
    FrameRateSample sample;
    for (int& result : fpsResults) {
        sample.Mark();
        co_await engine::Seconds(0.1f);
        result = sample.RoundedRate();
        sum += result;
    }
    // Integer division drops the fraction: samples of 39, 40 and 40 sum to 119 and average 39,
    // which counts as low.
    averageFPS = static_cast<int>(sum / static_cast<long long>(fpsResults.size()));
    engine::Log::Info("Average FPS is " + std::to_string(averageFPS) + "( " + std::to_string(fpsResults[0]) +
                      ", " + std::to_string(fpsResults[1]) + ", " + std::to_string(fpsResults[2]) + ")");
    engine::PlayerPrefs::SetBool(LowPerformanceKey, averageFPS < LowPerformanceBelow);
}
