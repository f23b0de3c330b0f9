/*
 * Holds an on/off value that Awake takes from startsActive without notifying, and that later
 * passes through Set, which updates the sprite, the group and then the listeners.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIToggle::Reflect(TypeBuilder<UIToggle>& t) {
    t.Field("group", &UIToggle::group)
        .Field("activeSprite", &UIToggle::activeSprite)
        .Field("startsActive", &UIToggle::startsActive)
        .Field("optionCanBeNone", &UIToggle::optionCanBeNone)
        .Field("onChangeMessages", &UIToggle::onChangeMessages);
}

void UIToggle::Awake() {
    value_ = startsActive;
    Show();
}

void UIToggle::Show() {
    if (Widget* w = activeSprite.Get()) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

void UIToggle::Set(bool on, bool notify) {
    if (on == value_) return;
    value_ = on;
    Show();
    // Only turning on searches the group, so the nested Set(false) calls end there. Their
    // listeners run before this toggle's own.
    if (on && group != 0) {
        std::vector<UIToggle*> all;
        world().FindObjectsOfType<UIToggle>(all, true);
        for (UIToggle* t : all)
            if (t != this && t->group == group) t->Set(false, notify);
    }
    if (!notify) return;
    // A listener may destroy this toggle; the messages are its members, so they are read only if
    // it still lives.
    Ref<UIToggle> self(this);
    onChange.Invoke(self, *this);
    if (self) UIMessageTarget::SendAll(onChangeMessages);
}

void UIToggle::OnPointerClick(const UIPointerEvent&) {
    if (value_ && group != 0 && !optionCanBeNone) return;
    Set(!value_);
}

}  // namespace engine
