#pragma once

// Paints one icon per ability into the atlas "Abilities", each named after its ability: a bright glyph
// with a soft glow, drawn from shapes like the rest of the game, made to sit on the window's coloured
// icon backgrounds.
class AbilityIcons {
public:
    static constexpr const char* Atlas = "Abilities";
    static constexpr int IconSize = 96;

    // Paints the icons the first time; later calls cost a lookup.
    static void Paint();
};
