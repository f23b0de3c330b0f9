/*
 * Three endless routines, started together, each refresh one label: the difficulty and the chunk
 * names once a second, the frame rate every `fpsFrequency` seconds. The labels and the hub are
 * checked on every pass, so a missing one only means that its text is not written.
 */
#include "game/Testing/StatDisplay.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/ui/UILabel.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Monitoring/FrameRateSample.h"

void StatDisplay::Reflect(engine::TypeBuilder<StatDisplay>& t) {
    t.Field("difficultyLbl", &StatDisplay::difficultyLbl)
        .Field("chunkLbl", &StatDisplay::chunkLbl)
        .Field("fpsLbl", &StatDisplay::fpsLbl)
        .Field("fpsFrequency", &StatDisplay::fpsFrequency, 0.0, 3600.0);
}

void StatDisplay::Start() {
    gameManager = GameManager::Instance();
    StartRoutine(ShowDifficulty());
    StartRoutine(ShowChunk());
    StartRoutine(ShowFrameRate());
}

engine::Routine StatDisplay::ShowDifficulty() {
    while (true) {
        co_await engine::Seconds(1.0f);
        if (gameManager && difficultyLbl)
            difficultyLbl->SetText("Dif.: " + std::to_string(gameManager->Difficulty));
    }
}

engine::Routine StatDisplay::ShowChunk() {
    while (true) {
        co_await engine::Seconds(1.0f);
        if (gameManager && chunkLbl)
            chunkLbl->SetText("Chunk: " + gameManager->currentChunk + " (prev: " + gameManager->lastChunk +
                              ")");
    }
}

engine::Routine StatDisplay::ShowFrameRate() {
    FrameRateSample sample;
    while (true) {
        sample.Mark();
        co_await engine::Seconds(fpsFrequency);
        framesPerSec_ = sample.RoundedRate();
        // min_ starts at INT_MAX and max_ at 0, so the first reading sets both: a first rate of 58
        // gives min 58 and max 58, and a later 61 raises only the max.
        min_ = std::min(min_, framesPerSec_);
        max_ = std::max(max_, framesPerSec_);
        if (fpsLbl)
            fpsLbl->SetText(engine::Format("FPS: {0} (min: {1}, max: {2})", framesPerSec_, min_, max_));
    }
}
