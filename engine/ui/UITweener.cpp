/*
 * Advances a factor between 0 and 1 over time, eases it and hands it to the derived type's
 * OnUpdate. The sign of amountPerDelta_ is the direction and its size the speed per second, so
 * code that recomputes the speed must carry the sign over. Play and OnEnable set both along with
 * the delay, then Update moves the factor until a one-shot tween passes an end.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

float UITweener::Ease(UITweenMethod method, float t) {
    t = Mathf::Clamp01(t);
    // Four parabolas that meet near 1 at the bounces. For v = 0.5 the second applies: 0.5 -
    // 0.545454 is about -0.045, giving about 0.766.
    auto bounce = [](float v) {
        if (v < 0.363636f) return 7.5685f * v * v;
        if (v < 0.727272f) return v -= 0.545454f, 7.5625f * v * v + 0.75f;
        if (v < 0.90909f) return v -= 0.818181f, 7.5625f * v * v + 0.9375f;
        return v -= 0.9545454f, 7.5625f * v * v + 0.984375f;
    };
    switch (method) {
        case UITweenMethod::EaseIn:
            return 1.0f - std::sin(0.5f * Mathf::PI * (1.0f - t));
        case UITweenMethod::EaseOut:
            return std::sin(0.5f * Mathf::PI * t);
        case UITweenMethod::EaseInOut:
            return t - std::sin(2.0f * Mathf::PI * t) / (2.0f * Mathf::PI);
        case UITweenMethod::BounceIn:
            return 1.0f - bounce(1.0f - t);
        case UITweenMethod::BounceOut:
            return bounce(t);
        default:
            return t;
    }
}

void UITweener::OnEnable() {
    if (!playRequested_) {
        // Enabled by a scene or a SetActive: play forward from wherever it stands.
        amountPerDelta_ = std::abs(AmountPerDelta()) * (amountPerDelta_ < 0.0f ? -1.0f : 1.0f);
        delayLeft_ = delay;
    }
    playRequested_ = false;
}

void UITweener::Play(bool forward) {
    amountPerDelta_ = std::abs(AmountPerDelta()) * (forward ? 1.0f : -1.0f);
    delayLeft_ = delay;
    // Tells OnEnable, if SetEnabled runs it, that direction and delay are already set.
    playRequested_ = !enabled();
    SetEnabled(true);
    playRequested_ = false;
}

void UITweener::ResetToBeginning() {
    factor_ = amountPerDelta_ < 0.0f ? 1.0f : 0.0f;
    delayLeft_ = delay;
    Sample(factor_, false);
}

void UITweener::Sample(float factor, bool finished) {
    float f = Mathf::Clamp01(factor);
    OnUpdate(Ease(method, f), finished);
}

void UITweener::FinishIfInstant() {
    if (duration > 0.0f) return;
    factor_ = 1.0f;
    Sample(1.0f, true);
    SetEnabled(false);
}

void UITweener::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The part of the frame left after the delay still counts: 0.010 s left and a 0.016 s
        // frame move the tween by 0.006 s.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    // Recomputed each frame so that a changed duration takes effect while playing.
    amountPerDelta_ = std::abs(AmountPerDelta()) * (amountPerDelta_ < 0.0f ? -1.0f : 1.0f);
    factor_ += amountPerDelta_ * dt;
    if (style == UITweenStyle::Loop) {
        if (factor_ > 1.0f) factor_ -= std::floor(factor_);
        if (factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style == UITweenStyle::PingPong) {
        // The overshoot is reflected, not cut: 1.2 becomes 0.8 and the tween heads back.
        if (factor_ > 1.0f) {
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            amountPerDelta_ = -amountPerDelta_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountPerDelta_ = -amountPerDelta_;
        }
    }
    bool done = style == UITweenStyle::Once && (factor_ > 1.0f || factor_ < 0.0f);
    if (!done) {
        Sample(factor_, false);
        return;
    }
    factor_ = Mathf::Clamp01(factor_);
    Sample(factor_, true);
    // Disabled before the listeners run, so that one of them can call Play again without being
    // switched off afterwards.
    SetEnabled(false);
    Ref<UITweener> self(this);
    onFinished.Invoke(self, *this);
    if (self) UIMessageTarget::SendAll(onFinishedMessages);
}

}  // namespace engine
