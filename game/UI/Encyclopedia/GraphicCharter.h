#pragma once
#include "engine/core/Color.h"

// The UI palette of the game's windows.
struct GraphicCharter {
    static constexpr engine::Color NonIncentiveColor = engine::Color::FromBytes(70, 120, 130, 255);
    static constexpr engine::Color IncentiveColor = engine::Color::FromBytes(105, 99, 150, 255);
    // Unfocused category icons and page arrows that lead nowhere.
    static constexpr engine::Color DisabledIconColor = engine::Color::FromBytes(117, 153, 161, 255);
};
