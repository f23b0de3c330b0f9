#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

// Painters of the basic shapes, anti-aliased from signed distances (white, the colour comes from the
// widget), and the toolkit's default atlas made from them in the render atlases. The atlas "UI" holds:
//   "White" (solid, border 1), "RoundedRect" and "RoundedRectOutline" (48 x 48, corner radius 16,
//   borders 18: panels and buttons drawn sliced), "Circle", "Ring", "Glow" (soft radial falloff),
//   "Star", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Check", "Cross" (64 x 64) and
//   "GradientVertical" (opaque at the top, clear at the bottom).
class UIShapes {
public:
    // Paints `rgba` (width * height * 4, straight alpha, rows top to bottom, cleared).
    using Painter = std::function<void(int width, int height, uint8_t* rgba)>;

    static Painter Solid();
    static Painter RoundedRect(float radius);
    static Painter RoundedRectOutline(float radius, float lineWidth);
    static Painter Circle();
    static Painter Ring(float lineWidth);
    static Painter Glow();
    // A closed polygon in coordinates 0..1 across the sprite (y down).
    static Painter Polygon(std::vector<Vector2> points);
    static Painter Star(int points, float innerRatio);
    // A chevron pointing up, turned by `quarterTurns` clockwise.
    static Painter Chevron(int quarterTurns);
    static Painter Check();
    static Painter Cross();
    static Painter VerticalGradient();

    // Paints a sprite into a render atlas (made on first use) and records its slicing borders.
    static void AddSprite(std::string_view atlas, std::string_view sprite, int width, int height,
                          const Painter& painter, int border = 0);
    // Builds the atlas "UI" once; UISprite calls it when that atlas is asked for.
    static void EnsureDefaultAtlas();
    static constexpr const char* DefaultAtlas = "UI";
};

}  // namespace engine
