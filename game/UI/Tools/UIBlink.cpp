/*
 * Toggles a widget through one of two drivers chosen by `ignoreTimescale`: the Blink routine, or a
 * deadline that Update polls against the real-time clock. OnEnable hides the widget and starts the
 * chosen driver.
 */
#include "game/UI/Tools/UIBlink.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widget.h"

void UIBlink::Reflect(engine::TypeBuilder<UIBlink>& t) {
    t.Field("interval", &UIBlink::interval)
        .Field("infinite", &UIBlink::infinite)
        .Field("blinks", &UIBlink::blinks)
        .Field("ignoreTimescale", &UIBlink::ignoreTimescale);
    t.Routine("Blink", &UIBlink::Blink);
}

void UIBlink::Awake() {
    widget_ = GetComponent<engine::Widget>();
}

void UIBlink::ShowWidget(bool on) {
    if (engine::Widget* w = widget_.Get()) w->SetEnabled(on);
}

void UIBlink::OnEnable() {
    ShowWidget(false);
    if (!ignoreTimescale)
        StartRoutine("Blink");
    else
        changeTimer = world().time.realtime + interval;
}

void UIBlink::Update() {
    if (!ignoreTimescale) return;
    const double now = world().time.realtime;
    if (now <= changeTimer) return;
    widgetEnabled = !widgetEnabled;
    ShowWidget(widgetEnabled);
    // Counted from now, not from the missed deadline, so a long frame gives one toggle and no
    // burst of late ones.
    changeTimer = now + interval;
}

engine::Routine UIBlink::Blink() {
    while (true) {
        ShowWidget(false);
        co_await engine::Seconds(interval);
        ShowWidget(true);
        co_await engine::Seconds(interval);
        // Counted after a full off-and-on cycle: from a count of 0, `blinks` = 2 ends after four
        // intervals, and `blinks` = 0 still gives one blink.
        if (!infinite && ++counter_ >= blinks) {
            // Deactivating the object ends this routine.
            gameObject().SetActive(false);
            co_return;
        }
    }
}
