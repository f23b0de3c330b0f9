/*
 * Ties the component to the hub's new-game event and, in debug mode, runs an on-screen overlay.
 * Awake finds the hub and calls BuildOverlay, which creates the objects and ends with
 * LayOutOverlay to place them; Update repeats the layout when the screen size changes. The methods
 * share overlay_ by position: 0 is the toggle, 1 the message, 2 onward the advert buttons, so the
 * order of creation must not change without changing the indexes.
 */
#include "game/Services/Ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIRoundedRect.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"

namespace {
// The overlay in fractions of the screen: left, top (from the top edge), width, height.
struct OverlayRect {
    float x, y, w, h;
};
constexpr float kButtonW = 0.25f;
constexpr float kButtonH = 0.05f;
// Centred: the left edge is 0.5 - 0.125 = 0.375 and the right edge 0.625.
constexpr OverlayRect kToggle{0.5f - 0.5f * kButtonW, 0.12f, kButtonW, kButtonH};
constexpr OverlayRect kMessage{0.5f - kButtonW, 0.18f, 2.0f * kButtonW, 0.06f};
// Paired by index with kAdButtonTexts, three on the left and two on the right. Both arrays need
// the same length, because LayOutOverlay reads overlay_[i + 2] for each rectangle here.
constexpr OverlayRect kAdButtons[] = {
    {0.1f, 0.25f, kButtonW, kButtonH},  {0.1f, 0.35f, kButtonW, kButtonH},  {0.1f, 0.45f, kButtonW, kButtonH},
    {0.55f, 0.25f, kButtonW, kButtonH}, {0.55f, 0.35f, kButtonW, kButtonH},
};
constexpr const char* kAdButtonTexts[] = {"Request\nInterstitial", "Show\nInterstitial",
                                          "Destroy\nInterstitial", "Request\nRewarded Video",
                                          "Show\nRewarded Video"};
// Over the game's windows and the debug menu.
constexpr int kOverlayOrder = 200;
}  // namespace

void AdManager::Reflect(engine::TypeBuilder<AdManager>& t) {
    t.Field("interstitialInterval", &AdManager::interstitialInterval)
        .Field("debugMode", &AdManager::debugMode)
        .Field("debugModeMinimized", &AdManager::debugModeMinimized)
        .Field("adRewardType", &AdManager::adRewardType);
    t.Message("LoadAds", &AdManager::LoadAds);
    t.Message("ToggleDebugOverlay", &AdManager::ToggleDebugOverlay);
}

void AdManager::Awake() {
    gameManager = GetComponent<GameManager>();
    Ombrel_Instance = Ombrel::Instance();
    // Tested once, at start: switching debugMode on later makes LogMessage work but builds no
    // overlay.
    if (debugMode) {
        interstitialInterval = 0.0f;
        BuildOverlay();
    }
}

void AdManager::OnEnable() {
    // The flag keeps LoadAds from being added twice when enabling is repeated.
    if (!gameManager || subscribed_) return;
    gameManager->OnNewGame.Add(this, &AdManager::LoadAds);
    subscribed_ = true;
}

void AdManager::OnDisable() {
    // On the early return subscribed_ stays true along with the subscription, so the next OnEnable
    // does not add a second one.
    if (GameManager::ApplicationIsQuittingOrPausing() || !gameManager || !subscribed_) return;
    gameManager->OnNewGame.Remove(this, &AdManager::LoadAds);
    subscribed_ = false;
}

void AdManager::LogMessage(const std::string& text) {
    if (!debugMode) return;
    // Kept even when there is no label yet; BuildOverlay uses it as the label's first text.
    debugModeConsoleMessage = text;
    if (overlay_.size() > 1 && overlay_[1])
        if (auto* label = overlay_[1]->GetComponent<engine::UILabel>()) label->SetText(text);
    engine::Log::Info(text);
}

void AdManager::ToggleDebugOverlay() {
    debugModeMinimized = !debugModeMinimized;
    // Starts at 2 so that the toggle stays visible; hiding it would leave no button to bring the
    // others back.
    for (size_t i = 2; i < overlay_.size(); ++i)
        if (overlay_[i]) overlay_[i]->SetActive(!debugModeMinimized);
}

// Builds a shape with a caption child and appends it to overlay_, so the order of calls decides
// its index. overlayRoot_ must already be set; position, size and font come later from
// LayOutOverlay.
engine::SceneObject* AdManager::AddOverlayButton(const std::string& text) {
    engine::SceneObject* button = world().CreateObject("AdButton", &overlayRoot_->transform);
    auto* shape = button->AddComponent<engine::UIRoundedRect>();
    shape->SetColor({0.1f, 0.16f, 0.22f, 0.9f});
    shape->SetPivot(engine::Pivot::TopLeft);
    shape->SetCornerRadius(8);
    button->AddComponent<engine::UIButton>();
    engine::SceneObject* caption = world().CreateObject("Caption", &button->transform);
    auto* label = caption->AddComponent<engine::UILabel>();
    label->SetText(text);
    label->SetMultiLine(true);
    label->SetDepth(1);
    overlay_.emplace_back(button);
    return button;
}

// Drawn with the UI toolkit as an immediate-mode pass would: laid out again whenever the screen's size
// changes, in fractions of the screen.
void AdManager::BuildOverlay() {
    engine::SceneObject* root = world().CreateObject("AdManager Debug Overlay", &transform());
    // Set before the first AddOverlayButton, which uses it as the parent.
    overlayRoot_ = root;
    root->AddComponent<engine::UIRoot>()->sortingOrder = kOverlayOrder;
    // The handler tests its Ref first, so a click after this component is gone does nothing.
    AddOverlayButton("AdManager\nShow/Hide")
        ->GetComponent<engine::UIButton>()
        ->onClick.Add([self = engine::Ref<AdManager>(this)](engine::UIButton&) {
            if (self) self->ToggleDebugOverlay();
        });
    engine::SceneObject* message = world().CreateObject("Message", &root->transform);
    auto* label = message->AddComponent<engine::UILabel>();
    label->SetText(debugModeConsoleMessage);
    label->SetPivot(engine::Pivot::TopLeft);
    overlay_.emplace_back(message);
    // The advert buttons do nothing: there is no advert behind them.
    for (const char* text : kAdButtonTexts) AddOverlayButton(text)->SetActive(!debugModeMinimized);
    // Comes last because it indexes all seven objects.
    LayOutOverlay();
}

void AdManager::LayOutOverlay() {
    auto* root = overlayRoot_ ? overlayRoot_->GetComponent<engine::UIRoot>() : nullptr;
    if (!root) return;
    // The screen size is kept only for Update to compare; the layout itself scales by the UI size.
    laidOutWidth_ = root->screenWidth();
    laidOutHeight_ = root->screenHeight();
    const float uiW = static_cast<float>(root->GetUIWidth());
    const float uiH = static_cast<float>(root->GetUIHeight());
    // Font sizes as the pass sets them: labels by the height, buttons by the width (whole units).
    const int labelFont = static_cast<int>(0.018f * uiH);
    const int buttonFont = static_cast<int>(0.028f * uiW);
    auto place = [&](engine::SceneObject* o, const OverlayRect& r) {
        auto* w = o->GetComponent<engine::Widget>();
        w->SetDimensions(static_cast<int>(r.w * uiW), static_cast<int>(r.h * uiH));
        // Fractions run down from the top left corner, while local positions run up from the
        // centre. On a 1000 by 2000 UI the toggle at (0.375, 0.12) lands at (-125, 760).
        o->transform.SetLocalPosition({(r.x - 0.5f) * uiW, (0.5f - r.y) * uiH, 0.0f});
        if (engine::Transform* caption = o->transform.ChildCount() ? o->transform.GetChild(0) : nullptr) {
            // The parent's pivot is its top left corner, so its middle is half a width right and
            // half a height down: (125, -50) for a 250 by 100 button. The message has no child and
            // skips this.
            caption->SetLocalPosition({r.w * uiW * 0.5f, -r.h * uiH * 0.5f, 0.0f});
            caption->gameObject().GetComponent<engine::UILabel>()->SetFontSize(buttonFont);
        }
    };
    place(overlay_[0].Get(), kToggle);
    place(overlay_[1].Get(), kMessage);
    auto* message = overlay_[1]->GetComponent<engine::UILabel>();
    message->SetFontSize(labelFont);
    message->SetAlignment(engine::UILabelAlignment::Center);
    for (size_t i = 0; i < std::size(kAdButtons); ++i) place(overlay_[i + 2].Get(), kAdButtons[i]);
}

void AdManager::Update() {
    if (!overlayRoot_) return;
    auto* root = overlayRoot_->GetComponent<engine::UIRoot>();
    if (root && (root->screenWidth() != laidOutWidth_ || root->screenHeight() != laidOutHeight_))
        LayOutOverlay();
}
