/*
 * Registers the component with an empty description: no fields, no messages.
 */
#include "game/UI/Buttons/ButtonShareScoreIncentivized.h"

void ButtonShareScoreIncentivized::Reflect(engine::TypeBuilder<ButtonShareScoreIncentivized>&) {}
