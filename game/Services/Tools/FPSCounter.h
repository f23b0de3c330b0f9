#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UILabel;
}

// A free-standing frame-rate label for test scenes and the debug menu, unrounded and unclamped,
// optionally with the lowest and highest rate seen.
class FPSCounter : public engine::Component {
public:
    // The largest int as a float: min starts above any rate.
    static constexpr float MinStart = 2147483648.0f;

    float frequency = 0.5f;
    engine::Ref<engine::UILabel> displayLbl;
    bool trackMinMax = false;

    float FramesPerSec() const { return framesPerSec_; }
    float Min() const { return min_; }
    float Max() const { return max_; }
    void ResetMinMax();

    void Start() override;

    static void Reflect(engine::TypeBuilder<FPSCounter>& t);

private:
    engine::Routine Measure();

    float framesPerSec_ = 0.0f;
    float min_ = MinStart;
    float max_ = 0.0f;
};
