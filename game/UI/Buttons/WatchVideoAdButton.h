#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class Ombrel;

// The reward-advert button without a periodic check: it is unavailable once enabled, so a tap shows its
// unavailable display.
class WatchVideoAdButton : public engine::UIEventReceiver {
public:
    engine::Ref<Ombrel> ombrel;
    engine::Ref<engine::SceneObject> AdAvailableDisplay;
    engine::Ref<engine::SceneObject> AdUnavailableDisplay;
    bool adAvailable = false;

    void OnClick();

    void Awake() override;
    void OnEnable() override { adAvailable = false; }
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<WatchVideoAdButton>& t);
};
