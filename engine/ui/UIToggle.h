#pragma once
#include <vector>

#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIMessageTarget.h"

namespace engine {

class Widget;

// An on/off control: a tap flips it, `activeSprite` shows while it is on. Toggles of the same non-zero
// `group` are exclusive: turning one on turns the others off, and the one that is on stays on when
// tapped unless `optionCanBeNone`.
class UIToggle : public UIEventReceiver {
public:
    int group = 0;
    Ref<Widget> activeSprite;
    bool startsActive = false;
    bool optionCanBeNone = false;
    std::vector<UIMessageTarget> onChangeMessages;
    UICallbackList<UIToggle&> onChange;

    bool value() const { return value_; }
    void Set(bool on, bool notify = true);

    void Awake() override;
    void OnPointerClick(const UIPointerEvent& e) override;
    static void Reflect(TypeBuilder<UIToggle>& t);

private:
    void Show();
    bool value_ = false;
};

}  // namespace engine
