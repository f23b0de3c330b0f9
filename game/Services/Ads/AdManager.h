#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Ads/AdRewardType.h"

class GameManager;
class Ombrel;
namespace engine {
class SceneObject;
}

// The advertising hooks, on the hub's object. The game shows no adverts: every operation does nothing and
// no advert is ever ready. In debug mode a small overlay of do-nothing buttons shows where the advert
// controls sat, with the last message logged through LogMessage.
class AdManager : public engine::Component {
public:
    static constexpr float DefaultInterstitialInterval = 3.0f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<Ombrel> Ombrel_Instance;
    float interstitialInterval = DefaultInterstitialInterval;
    float lastInterstitialTimer = 0.0f;
    bool debugMode = false;
    bool debugModeMinimized = true;
    std::string debugModeConsoleMessage;
    bool gameoverRewardedAdComplete = false;
    AdRewardType adRewardType = AdRewardType::Pearl;

    void LoadAds() {}
    void LoadInterstitial() {}
    void ShowInterstitial() {}
    void LoadRewardedAd() {}
    void ShowRewardedAd() {}
    bool InterstitialReady() const { return false; }
    bool RewardedAdReady() const { return false; }
    // In debug mode: keeps the text for the overlay and logs it.
    void LogMessage(const std::string& text);
    // The overlay's show/hide button.
    void ToggleDebugOverlay();

    // The overlay's objects while it exists (debug mode only): the show/hide button, the message label,
    // then the five advert buttons.
    const std::vector<engine::Ref<engine::SceneObject>>& DebugOverlayObjects() const { return overlay_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<AdManager>& t);

private:
    void BuildOverlay();
    void LayOutOverlay();
    engine::SceneObject* AddOverlayButton(const std::string& text);

    engine::Ref<engine::SceneObject> overlayRoot_;
    std::vector<engine::Ref<engine::SceneObject>> overlay_;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    bool subscribed_ = false;
};
