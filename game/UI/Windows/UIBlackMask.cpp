/*
 * Fades the black mask by tweening a plain number and writing it to the sprite's alpha through
 * SetOpacity. Each fade first activates the mask object, since clearing it through Toggle
 * deactivates it at the end. One tween handle serves every fade, so it refers to the latest one
 * started.
 */
#include "game/UI/Windows/UIBlackMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UISprite.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kDimmed = 0.8f;
constexpr float kToggleDuration = 0.5f;
constexpr float kOnBelow = 0.1f;
constexpr float kOffAbove = 0.7f;
constexpr float kTransparentDuration = 0.3f;
}  // namespace

void UIBlackMask::Show() {
    if (engine::UISprite* mask = ui_.blackMaskSprite.Get()) mask->gameObject().SetActive(true);
}

void UIBlackMask::Stop() {
    blackMaskTween.Kill();
    blackMaskTween = {};
}

// A missing mask reads as clear, so Toggle(false) returns early in that case.
float UIBlackMask::Opacity() const {
    engine::UISprite* mask = ui_.blackMaskSprite.Get();
    return mask ? mask->alpha() : 0.0f;
}

void UIBlackMask::SetOpacity(float opacity) {
    if (engine::UISprite* mask = ui_.blackMaskSprite.Get()) mask->SetAlpha(opacity);
}

void UIBlackMask::Disable() {
    if (engine::UISprite* mask = ui_.blackMaskSprite.Get()) mask->gameObject().SetActive(false);
}

void UIBlackMask::Toggle(bool activate) {
    float alpha = Opacity();
    // Between 0.1 and 0.7 both directions are refused: at alpha 0.4, halfway through a fade,
    // neither call does anything.
    if (activate ? alpha >= kOnBelow : alpha <= kOffAbove) return;
    Show();
    Stop();
    // The fade starts from a fixed end, not from the current alpha: switching on at 0.05 begins
    // again at 0.
    float from = activate ? 0.0f : kDimmed;
    float to = activate ? kDimmed : 0.0f;
    engine::UISprite* mask = ui_.blackMaskSprite.Get();
    blackMaskTween = engine::Tween::Value(from, to, kToggleDuration, [this](float a) { SetOpacity(a); })
                         .SetEase(engine::Ease::Linear)
                         .SetUpdate(true)
                         .SetTarget(mask);
    // Only a clearing fade hides the object; a dimmed mask has to stay active.
    if (!activate) blackMaskTween.OnComplete([this] { Disable(); });
}

void UIBlackMask::ToBlack(float duration, float delay) {
    Show();
    Stop();
    blackMaskTween = engine::Tween::Value(0.0f, 1.0f, duration, [this](float a) { SetOpacity(a); })
                         .SetEase(engine::Ease::Linear)
                         .SetDelay(delay)
                         .SetUpdate(true)
                         .SetTarget(ui_.blackMaskSprite.Get());
}

void UIBlackMask::ToTransparent() {
    Show();
    blackMaskTween =
        engine::Tween::Value(1.0f, 0.0f, kTransparentDuration, [this](float a) { SetOpacity(a); })
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .SetTarget(ui_.blackMaskSprite.Get());
}

void UIBlackMask::FadeToFullBlack(std::function<void()> done) {
    Show();
    // A fade of this kind already running is replaced, its end dropped: each asks for a reset.
    Stop();
    // Starts at the level Toggle leaves behind a window; a mask at another alpha jumps to 0.8
    // first.
    blackMaskTween = engine::Tween::Value(kDimmed, 1.0f, kToggleDuration, [this](float a) { SetOpacity(a); })
                         .SetEase(engine::Ease::Linear)
                         .SetUpdate(true)
                         .OnComplete(std::move(done));
}
