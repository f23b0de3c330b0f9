#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Widget;
}

// Blinks the widget on its object, `interval` seconds off and on: in game time `blinks` times (then
// its object deactivates itself) or without end when `infinite`; with `ignoreTimescale`, in real time
// and without end. The blink count carries over from one enable to the next.
class UIBlink : public engine::Component {
public:
    float interval = 0.5f;
    bool infinite = true;
    int blinks = 0;
    bool ignoreTimescale = false;

    int counter() const { return counter_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<UIBlink>& t);

private:
    engine::Routine Blink();
    void ShowWidget(bool on);

    int counter_ = 0;
    double changeTimer = 0.0;
    bool widgetEnabled = false;
    engine::Ref<engine::Widget> widget_;
};
