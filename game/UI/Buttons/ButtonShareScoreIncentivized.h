#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A rewarded share control that scenes may carry; it has no behaviour of its own.
class ButtonShareScoreIncentivized : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ButtonShareScoreIncentivized>& t);
};
