#pragma once
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

// Painters of the basic shapes, anti-aliased from signed distances (white, the colour comes from the
// widget), and the toolkit's default atlas made from them. The default atlas "UI" holds:
//   "White" (solid, border 1), "RoundedRect" and "RoundedRectOutline" (48 x 48, corner radius 16,
//   borders 18: panels and buttons drawn sliced), "Circle", "Ring", "Glow" (soft radial falloff),
//   "Star", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Check", "Cross" (64 x 64) and
//   "GradientVertical" (opaque at the top, clear at the bottom).
class UIShapes {
public:
    static UIAtlas::Painter Solid();
    static UIAtlas::Painter RoundedRect(float radius);
    static UIAtlas::Painter RoundedRectOutline(float radius, float lineWidth);
    static UIAtlas::Painter Circle();
    static UIAtlas::Painter Ring(float lineWidth);
    static UIAtlas::Painter Glow();
    // A closed polygon in coordinates 0..1 across the sprite (y down).
    static UIAtlas::Painter Polygon(std::vector<Vector2> points);
    static UIAtlas::Painter Star(int points, float innerRatio);
    // A chevron pointing up, turned by `quarterTurns` clockwise.
    static UIAtlas::Painter Chevron(int quarterTurns);
    static UIAtlas::Painter Check();
    static UIAtlas::Painter Cross();
    static UIAtlas::Painter VerticalGradient();

    static std::unique_ptr<UIAtlas> BuildDefaultAtlas();
};

}  // namespace engine
