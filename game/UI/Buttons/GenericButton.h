#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIMessageTarget.h"

// A click relay: a tap calls the methods of `onClick` by name, plays "Pop" and punches the button's
// scale. While one button relays its click, a click that its callbacks cause on another button is not
// relayed (only its sound and punch play); presses of the secondary and middle mouse buttons are not.
class GenericButton : public engine::UIEventReceiver {
public:
    // The button whose click is being relayed, or nullptr.
    static GenericButton* current;

    bool playSFX = true;
    bool animateClick = true;
    float punchForce = 0.1f;
    engine::Vector3 targetPunchScale;
    engine::Tween clickTween;
    std::vector<engine::UIMessageTarget> onClick;

    void OnClick();

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(const engine::UIPointerEvent& e) override;
    static void Reflect(engine::TypeBuilder<GenericButton>& t);

private:
    void TweenClick();
    void ClearClickTween();
};
