/*
 * Shows and hides an explanation bubble over a darkened screen. ShowHelpBubble switches the parts
 * on, moves this object onto the source sprite, copies its look and starts the opening tweens.
 * HideHelpBubble turns mask and highlight off at once but lets the bubble shrink before
 * DisableBubble switches it off. Both share `bubbleTween` and kill it before starting their own,
 * so that opening and closing do not compete for the bubble's scale.
 */
#include "game/UI/Tutorial/HelpBubble.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Localization/Localizer.h"

namespace {
constexpr float kGrowFrom = 0.2f;
constexpr float kGrowTime = 0.1f;
constexpr float kPunch = 0.3f;
constexpr float kPunchTime = 0.3f;
// The bubble disappears at 0.6 of its size, not at zero; the next opening sets its own starting
// scale.
constexpr float kShrinkTo = 0.6f;
constexpr float kShrinkTime = 0.05f;
}  // namespace

void HelpBubble::Reflect(engine::TypeBuilder<HelpBubble>& t) {
    t.Field("localizer", &HelpBubble::localizer)
        .Field("helpBlackMask", &HelpBubble::helpBlackMask)
        .Field("bubbleTransform", &HelpBubble::bubbleTransform)
        .Field("bubbleLabel", &HelpBubble::bubbleLabel);
    t.Message("HideHelpBubble", &HelpBubble::HideHelpBubble);
}

void HelpBubble::Awake() {
    highlightSprite = GetComponent<engine::UISprite>();
    // An assigned localizer wins over the game manager's; with neither, ShowHelpBubble prints the
    // raw key.
    if (!localizer)
        if (GameManager* hub = GameManager::Instance()) localizer = hub->localizer;
    SetupBubble();
}

void HelpBubble::SetupBubble() {
    if (helpBlackMask) helpBlackMask->SetActive(false);
    if (engine::UISprite* highlight = highlightSprite.Get()) highlight->SetEnabled(false);
    if (bubbleTransform) bubbleTransform->SetActive(false);
}

void HelpBubble::ShowHelpBubble(const std::string& helpKey, engine::UISprite* sourceSprite) {
    if (helpBlackMask) helpBlackMask->SetActive(true);
    engine::UISprite* highlight = highlightSprite.Get();
    if (highlight) highlight->SetEnabled(true);
    if (bubbleTransform) bubbleTransform->SetActive(true);
    // The highlight sprite is a component of this object, so moving the object lays it over the
    // source.
    if (sourceSprite) transform().SetPosition(sourceSprite->transform().Position());
    if (engine::UILabel* label = bubbleLabel.Get())
        label->SetText(localizer ? localizer->GetLocal(helpKey) : helpKey);
    if (highlight && sourceSprite) {
        highlight->SetAtlas(sourceSprite->atlasName());
        highlight->SetSpriteName(sourceSprite->spriteName());
        highlight->SetDimensions(sourceSprite->width(), sourceSprite->height());
    }
    engine::AudioSystem::Get().Play("Pop");
    OpenBubble();
}

void HelpBubble::OpenBubble() {
    // Killed before the scales are set below, or a tween still running could overwrite the new
    // starting values.
    spriteTween.Kill();
    bubbleTween.Kill();
    if (engine::SceneObject* bubble = bubbleTransform.Get()) {
        bubble->transform.SetLocalScale({kGrowFrom, kGrowFrom, 1.0f});
        bubbleTween = engine::Tween::Scale(bubble->transform, 1.0f, kGrowTime)
                          .SetEase(engine::Ease::OutQuad)
                          .SetUpdate(true);
    }
    // Back to 1 first: an interrupted punch leaves an odd scale that the next one would start
    // from.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    spriteTween = engine::Tween::PunchScale(transform(), {kPunch, kPunch, kPunch}, kPunchTime, 10, 0.1f)
                      .SetUpdate(true);
}

void HelpBubble::HideHelpBubble() {
    if (helpBlackMask) helpBlackMask->SetActive(false);
    if (engine::UISprite* highlight = highlightSprite.Get()) highlight->SetEnabled(false);
    bubbleTween.Kill();
    if (engine::SceneObject* bubble = bubbleTransform.Get()) {
        // An opening cut short may have left the bubble small, so the shrink is made to start from
        // full size.
        bubble->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        bubbleTween = engine::Tween::Scale(bubble->transform, kShrinkTo, kShrinkTime)
                          .SetUpdate(true)
                          .OnComplete([this] { DisableBubble(); });
    }
    engine::AudioSystem::Get().Play("PopUp");
}

void HelpBubble::DisableBubble() {
    if (bubbleTransform) bubbleTransform->SetActive(false);
}
