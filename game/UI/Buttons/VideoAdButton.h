#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEventReceiver.h"

class Ombrel;

// A reward-advert button that checks every `checkInterval` seconds of real time whether a reward could
// still fit in the wallet, and shows its available or unavailable display accordingly.
class VideoAdButton : public engine::UIEventReceiver {
public:
    engine::Ref<Ombrel> ombrel;
    engine::Ref<engine::SceneObject> AdAvailableDisplay;
    engine::Ref<engine::SceneObject> AdUnavailableDisplay;
    bool adAvailable = false;
    float lastCheckTime = 0.0f;
    float checkInterval = 0.5f;

    void OnClick();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<VideoAdButton>& t);

private:
    void Check();
};
