#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class UILabel;
}

// A label that shows a wallet balance and, on every change while it is enabled, punches and counts
// from the old to the new value (real time, halves rounded to the even neighbour).
class BalanceLabel : public engine::Component {
public:
    enum class Type { Pearls = 0, Stars = 1 };

    engine::Ref<engine::UILabel> thisLabel;
    Type type = Type::Stars;
    engine::Tween labelPunchTween;
    engine::Tween labelTextTween;

    void UpdateLabel(int previousCount, int newCount);
    void AnimateLabel(float value);
    void ResetTweens();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<BalanceLabel>& t);
};
