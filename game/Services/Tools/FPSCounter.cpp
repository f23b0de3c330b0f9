/*
 * Measures the frame rate over repeated intervals and writes it to a label. Start launches one
 * endless routine, which updates the stored rate, then the extremes if they are tracked, then the
 * text.
 */
#include "game/Services/Tools/FPSCounter.h"

#include "engine/ui/UILabel.h"
#include "game/Services/Monitoring/FrameRateSample.h"
#include "game/Services/Monitoring/NumberText.h"

void FPSCounter::Reflect(engine::TypeBuilder<FPSCounter>& t) {
    t.Field("frequency", &FPSCounter::frequency, 0.0, 3600.0)
        .Field("displayLbl", &FPSCounter::displayLbl)
        .Field("trackMinMax", &FPSCounter::trackMinMax);
    t.Message("ResetMinMax", &FPSCounter::ResetMinMax);
}

void FPSCounter::ResetMinMax() {
    min_ = MinStart;
    max_ = 0.0f;
}

void FPSCounter::Start() {
    StartRoutine(Measure());
}

engine::Routine FPSCounter::Measure() {
    FrameRateSample sample;
    while (true) {
        sample.Mark();
        // Despite its name, frequency is the wait in seconds: 0.5 gives about two updates per
        // second.
        co_await engine::Seconds(frequency);
        framesPerSec_ = sample.Rate();
        std::string text;
        if (trackMinMax) {
            // Two separate tests, not an else: after a reset, a first rate of 60 has to become
            // both the minimum and the maximum.
            if (framesPerSec_ < min_) min_ = framesPerSec_;
            if (framesPerSec_ > max_) max_ = framesPerSec_;
            text = NumberText::Padded3_1(framesPerSec_) + " -" + NumberText::Shortest(min_) + " +" +
                   NumberText::Shortest(max_);
        } else {
            text = NumberText::Padded3_1(framesPerSec_) + " fps";
        }
        if (displayLbl) displayLbl->SetText(text);
    }
}
