/*
 * Keeps a label in step with one of the two wallet balances. Enabling writes the current amount
 * and subscribes to that balance's change event; each change then starts a scale punch and a
 * number count side by side, and disabling unsubscribes and ends both. The two tween handles are
 * shared state: ResetTweens has to run before they are overwritten, or an earlier tween would go
 * on writing to the label.
 */
#include "game/UI/Misc/BalanceLabel.h"

#include <string>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "game/Services/Data/Wallet.h"

namespace {
constexpr float kPunchTime = 0.3f;
constexpr float kCountTime = 0.5f;
}  // namespace

void BalanceLabel::Reflect(engine::TypeBuilder<BalanceLabel>& t) {
    t.Field("thisLabel", &BalanceLabel::thisLabel).Field("type", &BalanceLabel::type);
}

void BalanceLabel::Awake() {
    if (!thisLabel) thisLabel = GetComponent<engine::UILabel>();
}

void BalanceLabel::OnEnable() {
    bool stars = type == Type::Stars;
    if (engine::UILabel* label = thisLabel.Get())
        label->SetText(std::to_string(stars ? Wallet::Stars() : Wallet::Pearls()));
    (stars ? Wallet::onStarsChange : Wallet::onPearlsChange).Add(this, &BalanceLabel::UpdateLabel);
}

void BalanceLabel::OnDisable() {
    // Both events are cleared whatever `type` holds now, so a type changed while enabled leaves no
    // subscription behind.
    Wallet::onStarsChange.Remove(this, &BalanceLabel::UpdateLabel);
    Wallet::onPearlsChange.Remove(this, &BalanceLabel::UpdateLabel);
    ResetTweens();
}

void BalanceLabel::UpdateLabel(int previousCount, int newCount) {
    ResetTweens();
    engine::UILabel* label = thisLabel.Get();
    if (!label) return;
    labelPunchTween = engine::Tween::PunchScale(label->transform(), {0.25f, 0.25f, 1.0f}, kPunchTime, 2, 0.0f)
                          .SetUpdate(true);
    // Halfway from 10 to 13 the value is 11.5, which AnimateLabel shows as 12.
    labelTextTween = engine::Tween::Value(static_cast<float>(previousCount), static_cast<float>(newCount),
                                          kCountTime, [this](float v) { AnimateLabel(v); })
                         .SetEase(engine::Ease::Linear)
                         .SetUpdate(true)
                         .SetTarget(label);
}

void BalanceLabel::AnimateLabel(float value) {
    if (engine::UILabel* label = thisLabel.Get())
        label->SetText(std::to_string(engine::UIText::RoundHalfToEven(value)));
}

void BalanceLabel::ResetTweens() {
    // A punch cut short leaves the scale wherever it was, so it goes back to 1 before another
    // punch starts from it.
    if (labelPunchTween.IsActive()) {
        labelPunchTween.Kill();
        if (engine::UILabel* label = thisLabel.Get()) label->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    labelTextTween.Kill();
}
