#pragma once
#include <climits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
namespace engine {
class UILabel;
}

// Debug labels of the difficulty, the chunk names and the frame rate (rounded, unclamped, with the
// lowest and highest seen), for test scenes and the debug menu.
class StatDisplay : public engine::Component {
public:
    engine::Ref<engine::UILabel> difficultyLbl;
    engine::Ref<engine::UILabel> chunkLbl;
    engine::Ref<engine::UILabel> fpsLbl;
    float fpsFrequency = 0.5f;

    int FramesPerSec() const { return framesPerSec_; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<StatDisplay>& t);

private:
    engine::Routine ShowDifficulty();
    engine::Routine ShowChunk();
    engine::Routine ShowFrameRate();

    engine::Ref<GameManager> gameManager;
    int framesPerSec_ = 0;
    int min_ = INT_MAX;
    int max_ = 0;
};
