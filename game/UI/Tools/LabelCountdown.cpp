/*
 * Runs a countdown routine from each enable, writes every value to a label and sends a message
 * when it reaches 0. `counter_` links the two halves: Countdown changes it and Show prints it.
 */
#include "game/UI/Tools/LabelCountdown.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"

void LabelCountdown::Reflect(engine::TypeBuilder<LabelCountdown>& t) {
    t.Field("startValue", &LabelCountdown::startValue)
        .Field("interval", &LabelCountdown::interval)
        .Field("target", &LabelCountdown::target)
        .Field("message", &LabelCountdown::message);
    t.Routine("Countdown", &LabelCountdown::Countdown);
}

void LabelCountdown::Awake() {
    label_ = GetComponent<engine::UILabel>();
}

void LabelCountdown::OnEnable() {
    StartRoutine("Countdown");
}

void LabelCountdown::Show() {
    if (engine::UILabel* label = label_.Get()) label->SetText(std::to_string(counter_));
}

// A start of 3 shows 3 at once, then 2, 1 and 0 an interval apart, and the message follows as soon
// as 0 is written. A start of 0 or less is shown but never enters the loop, so no message is sent.
engine::Routine LabelCountdown::Countdown() {
    counter_ = startValue;
    Show();
    while (counter_ > 0) {
        co_await engine::Seconds(interval);
        --counter_;
        Show();
        if (counter_ <= 0) {
            // A missing target is the same unanswered message as a target that does not answer.
            if (engine::SceneObject* o = target.Get())
                o->SendMessage(message, {}, true);
            else
                engine::Log::Errorf("LabelCountdown: no target for '{0}'.", message);
        }
    }
}
