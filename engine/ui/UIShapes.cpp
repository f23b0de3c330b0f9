/*
 * Generates white sprites whose shape lives in the alpha channel, and stores them in render
 * atlases. Each factory returns a painter, a function that fills a pixel buffer when called with a
 * size; most wrap a signed distance function through FromDistance, while the solid fill and the
 * gradients write pixels directly. AddSprite runs a painter and hands its pixels to an atlas, and
 * EnsureDefaultAtlas does so for the built-in set before building that atlas.
 */
#include "engine/ui/UIShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UISpriteBorders.h"

namespace engine {

namespace {
// Fills every pixel from a signed distance in pixels (negative inside), one pixel of soft edge.
template <typename F>
UIShapes::Painter FromDistance(F sdf) {
    return [sdf](int w, int h, uint8_t* rgba) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sampled at the pixel's centre, hence the added halves.
                float d = sdf(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h));
                // Alpha runs from 1 at half a pixel inside the edge to 0 at half a pixel outside;
                // a pixel centred exactly on the edge gets 0.5, stored as 128.
                float a = Mathf::Clamp01(0.5f - d);
                uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
                // Colour stays white even where alpha is 0, so filtering across the edge does not
                // mix in black.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
    };
}

// Measures from an inner box shrunk by r on each side, then subtracts r, which rounds the corners.
// For 48 x 48 with r 16, the point (0.5, 24) gives qx 15.5 and qy -8, so the distance is 15.5 - 16
// = -0.5, just inside. The min term keeps distances right within the inner box, where both q
// values are negative.
float RoundBox(float px, float py, float w, float h, float r) {
    float qx = std::fabs(px - w * 0.5f) - (w * 0.5f - r);
    float qy = std::fabs(py - h * 0.5f) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    // Clamping t to the segment's ends is what makes strokes end in half circles. The lower limit
    // on the divisor lets a segment of zero length act as a point.
    float t = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
    return (pa - ba * t).Magnitude();
}

// Distance to a polygon's outline, negative inside (even-odd rule).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& pts) {
    float d = 1e30f;
    bool inside = false;
    // Starting j at the last point closes the outline. With no points the loop is never entered
    // and the huge distance leaves the sprite clear.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, Segment(p, pts[j], pts[i]));
        // Counts edges crossed by a ray running to the right of p. An edge counts only if its ends
        // lie on different sides of p.y, so the division never meets a horizontal edge.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// A stroke along a polyline in 0..1 coordinates, `width` pixels wide with round ends.
UIShapes::Painter Stroke(std::vector<Vector2> pts, float width) {
    // The points stretch with the sprite but the width stays in pixels. Fewer than two points draw
    // nothing.
    return FromDistance([pts, width](float x, float y, float w, float h) {
        float d = 1e30f;
        for (size_t i = 1; i < pts.size(); ++i)
            d = std::min(d,
                         Segment({x, y}, {pts[i - 1].x * w, pts[i - 1].y * h}, {pts[i].x * w, pts[i].y * h}));
        return d - width * 0.5f;
    });
}
}  // namespace

UIShapes::Painter UIShapes::Solid() {
    return [](int w, int h, uint8_t* rgba) {
        std::fill(rgba, rgba + static_cast<size_t>(w) * h * 4, uint8_t{255});
    };
}

UIShapes::Painter UIShapes::RoundedRect(float radius) {
    return FromDistance([radius](float x, float y, float w, float h) {
        // A radius above half the shorter side is cut down to it: 100 on a 48 x 48 sprite becomes
        // 24.
        float r = std::min(radius, std::min(w, h) * 0.5f);
        return RoundBox(x, y, w, h, r);
    });
}

UIShapes::Painter UIShapes::RoundedRectOutline(float radius, float lineWidth) {
    return FromDistance([radius, lineWidth](float x, float y, float w, float h) {
        float r = std::min(radius, std::min(w, h) * 0.5f);
        float d = RoundBox(x, y, w, h, r);
        // Keeps the band from the edge to lineWidth inside it. With a width of 3, d = -1 stays -1
        // and is painted, while d = -5 becomes 2 and is clear.
        return std::max(d, -(d + lineWidth));
    });
}

UIShapes::Painter UIShapes::Circle() {
    return FromDistance([](float x, float y, float w, float h) {
        // One pixel short of the sprite's edge, so the soft rim is not cut off: 31 on a 64 x 64
        // sprite.
        float r = std::min(w, h) * 0.5f - 1.0f;
        return std::hypot(x - w * 0.5f, y - h * 0.5f) - r;
    });
}

UIShapes::Painter UIShapes::Ring(float lineWidth) {
    return FromDistance([lineWidth](float x, float y, float w, float h) {
        // The radius of the line's middle. For 64 x 64 and a width of 5 it is 28.5, so the ring
        // spans 26 to 31.
        float r = std::min(w, h) * 0.5f - 1.0f - lineWidth * 0.5f;
        return std::fabs(std::hypot(x - w * 0.5f, y - h * 0.5f) - r) - lineWidth * 0.5f;
    });
}

UIShapes::Painter UIShapes::Glow() {
    return [](int w, int h, uint8_t* rgba) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (x + 0.5f) / w * 2.0f - 1.0f, dy = (y + 0.5f) / h * 2.0f - 1.0f;
                // Falls from 1 at the centre to 0 at the ellipse touching the sides, and the clamp
                // keeps the corners clear. Squaring it below softens the falloff: halfway out,
                // alpha is a quarter.
                float t = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(t * t * 255.0f + 0.5f);
            }
    };
}

UIShapes::Painter UIShapes::Polygon(std::vector<Vector2> points) {
    return FromDistance([points](float x, float y, float w, float h) {
        std::vector<Vector2> px;
        px.reserve(points.size());
        // Scaled to pixels before measuring, so the soft edge is one pixel wide on sprites that
        // are not square too.
        for (Vector2 p : points) px.push_back({p.x * w, p.y * h});
        return PolygonDistance({x, y}, px);
    });
}

UIShapes::Painter UIShapes::Star(int points, float innerRatio) {
    std::vector<Vector2> pts;
    points = std::max(3, points);
    // Outer tips and inner notches alternate: 5 points make 10 vertices, 36 degrees apart, with
    // the first tip at (0.5, 0.04).
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? 0.48f : 0.48f * innerRatio;
        float a = Mathf::PI * i / points;  // from the top, clockwise on screen
        pts.push_back({0.5f + r * std::sin(a), 0.52f - r * std::cos(a)});
    }
    return Polygon(std::move(pts));
}

UIShapes::Painter UIShapes::Chevron(int quarterTurns) {
    std::vector<Vector2> pts{{0.22f, 0.66f}, {0.5f, 0.36f}, {0.78f, 0.66f}};
    for (Vector2& p : pts)
        for (int i = 0; i < ((quarterTurns % 4) + 4) % 4; ++i) p = {1.0f - p.y, p.x};
    return Stroke(std::move(pts), 9.0f);
}

UIShapes::Painter UIShapes::Check() {
    return Stroke({{0.2f, 0.52f}, {0.42f, 0.74f}, {0.8f, 0.28f}}, 9.0f);
}

UIShapes::Painter UIShapes::Cross() {
    return FromDistance([](float x, float y, float w, float h) {
        float a = Segment({x, y}, {0.25f * w, 0.25f * h}, {0.75f * w, 0.75f * h});
        float b = Segment({x, y}, {0.75f * w, 0.25f * h}, {0.25f * w, 0.75f * h});
        // The nearer bar wins, which merges the two; 4.5 is half of the 9 pixel stroke used by
        // Chevron and Check.
        return std::min(a, b) - 4.5f;
    });
}

UIShapes::Painter UIShapes::VerticalGradient() {
    return [](int w, int h, uint8_t* rgba) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(255.0f * (1.0f - (y + 0.5f) / h) + 0.5f);
            }
    };
}

// The buffer starts cleared, so an empty painter yields a transparent sprite. The same border is
// recorded for all four sides. Nothing is built here: a caller adds its sprites and then builds
// the atlas.
void UIShapes::AddSprite(std::string_view atlas, std::string_view sprite, int width, int height,
                         const Painter& painter, int border) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    if (painter) painter(width, height, rgba.data());
    Atlas::Create(std::string(atlas)).AddSprite(std::string(sprite), width, height, rgba.data());
    UISpriteBorders::Set(atlas, sprite, {border, border, border, border});
}

void UIShapes::EnsureDefaultAtlas() {
    static uint64_t builtFor = 0;
    // Again after the render atlases were all destroyed.
    if (builtFor == Atlas::registryGeneration() && Atlas::Find(DefaultAtlas)) return;
    // Remembers the registry generation, so later calls return at once until it changes or the
    // atlas can no longer be found.
    builtFor = Atlas::registryGeneration();
    AddSprite(DefaultAtlas, "White", 4, 4, Solid(), 1);
    // The border of 18 exceeds the radius of 16, so the curves stay in the unstretched corners and
    // only the middle 12 pixels stretch.
    AddSprite(DefaultAtlas, "RoundedRect", 48, 48, RoundedRect(16.0f), 18);
    AddSprite(DefaultAtlas, "RoundedRectOutline", 48, 48, RoundedRectOutline(16.0f, 3.0f), 18);
    AddSprite(DefaultAtlas, "Circle", 64, 64, Circle());
    AddSprite(DefaultAtlas, "Ring", 64, 64, Ring(5.0f));
    AddSprite(DefaultAtlas, "Glow", 64, 64, Glow());
    AddSprite(DefaultAtlas, "Star", 64, 64, Star(5, 0.45f));
    AddSprite(DefaultAtlas, "ArrowUp", 64, 64, Chevron(0));
    AddSprite(DefaultAtlas, "ArrowRight", 64, 64, Chevron(1));
    AddSprite(DefaultAtlas, "ArrowDown", 64, 64, Chevron(2));
    AddSprite(DefaultAtlas, "ArrowLeft", 64, 64, Chevron(3));
    AddSprite(DefaultAtlas, "Check", 64, 64, Check());
    AddSprite(DefaultAtlas, "Cross", 64, 64, Cross());
    AddSprite(DefaultAtlas, "GradientVertical", 4, 64, VerticalGradient());
    Atlas::Create(DefaultAtlas).Build();
}

}  // namespace engine
