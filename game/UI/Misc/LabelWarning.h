#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class UILabel;
}

// A refused purchase's flash: labels turn red for a tenth of a second of real time, then white again.
// The owner calls Update each frame; a paused game still sees the flash end.
class LabelWarning {
public:
    static constexpr float kDuration = 0.1f;

    void Show(std::initializer_list<engine::UILabel*> labels);
    void Update();
    bool showing() const { return showingWarning; }

    float warningTime = 0.0f;
    bool showingWarning = false;

private:
    std::vector<engine::Ref<engine::UILabel>> labels_;
};
