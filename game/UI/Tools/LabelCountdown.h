#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UILabel;
}

// Counts down from `startValue` on the label on its object, one step every `interval` seconds of game
// time, from every enable; at 0 it sends the message `message` to `target`.
class LabelCountdown : public engine::Component {
public:
    int startValue = 0;
    float interval = 1.0f;
    engine::Ref<engine::SceneObject> target;
    std::string message;

    int counter() const { return counter_; }

    void Awake() override;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<LabelCountdown>& t);

private:
    engine::Routine Countdown();
    void Show();

    int counter_ = 0;
    engine::Ref<engine::UILabel> label_;
};
