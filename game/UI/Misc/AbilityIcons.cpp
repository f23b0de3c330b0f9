/*
 * Draws the ability icons from distance formulas, without image files. Each glyph function
 * combines distances to segments, circles and polygons into a coverage from 0 to 1: the smaller of
 * two distances joins shapes, the larger intersects them, and Fill or Stroke turns the result into
 * a soft edge. PaintIcon evaluates a glyph at each pixel, adds a halo and the tint, and stores the
 * sprite. Paint runs this once per atlas.
 */
#include "game/UI/Misc/AbilityIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Atlas.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kPi = 3.14159265f;
constexpr float kEdge = 0.035f;  // the glyphs' anti-aliased edge, in icon units

// Eased step from 0 at edge0 to 1 at edge1; the two must differ, as their difference is the
// divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance from p to the segment a-b.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    // t is the place along the segment nearest to p, held to its ends, which gives strokes round
    // caps. a and b must differ, or this divides by zero.
    float t = std::clamp(Vector2::Dot(ap, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
    return (ap - ab * t).Magnitude();
}

// Signed distance to a convex or concave polygon (negative inside).
float Polygon(Vector2 p, std::initializer_list<Vector2> points) {
    const Vector2* v = points.begin();
    size_t n = points.size();
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, Segment(p, v[j], v[i]));
        // An edge counts only if its ends lie on different sides of p's height. This skips
        // horizontal edges, so the division below never meets a zero height.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Coverage of a shape from its signed distance.
float Fill(float signedDistance) {
    // The outline itself gets 0.5, and the fade reaches kEdge to both sides of it.
    return 1.0f - Smooth(-kEdge, kEdge, signedDistance);
}
// Draws a line or ring of the given half width. The distance must be unsigned, hence the std::abs
// that callers put around circle distances.
float Stroke(float distance, float halfWidth) {
    return Fill(distance - halfWidth);
}

// The glyph's coverage at p (x right, y up, -1 to 1).
using Glyph = std::function<float(Vector2)>;

float LightBoost(Vector2 p) {
    float r = p.Magnitude();
    float core = Fill(r - 0.3f);
    // Eight rays, long and short in turn.
    float ray = 0.0f;
    for (int i = 0; i < 8; ++i) {
        float ang = kPi * 0.25f * static_cast<float>(i);
        // Both lengths start at 0.42, which leaves a gap to the core of radius 0.3.
        float len = i % 2 ? 0.62f : 0.82f;
        Vector2 dir{std::cos(ang), std::sin(ang)};
        ray = std::max(ray, Stroke(Segment(p, dir * 0.42f, dir * len), 0.055f));
    }
    return std::max(core, ray);
}

float SpeedBoost(Vector2 p) {
    float c = 0.0f;
    // Three chevrons pointing right, growing brighter from 0.55 through 0.8 to 1 in that
    // direction.
    for (float dx : {-0.38f, 0.0f, 0.38f}) {
        Vector2 tip{0.3f + dx, 0.0f};
        float d = std::min(Segment(p, {-0.1f + dx, 0.45f}, tip), Segment(p, {-0.1f + dx, -0.45f}, tip));
        c = std::max(c, Stroke(d, 0.085f) * (dx < 0.0f ? 0.55f : dx > 0.0f ? 1.0f : 0.8f));
    }
    return c;
}

float Antidote(Vector2 p) {
    // A drop with a cross cut out of it.
    Vector2 q{p.x, p.y + 0.12f};
    // The round part is a circle of radius 0.5 centred on (0, -0.12). The triangle below forms the
    // point, and the smaller distance joins the two.
    float round = q.Magnitude() - 0.5f;
    float tip = Polygon(p, {{-0.43f, 0.1f}, {0.0f, 0.85f}, {0.43f, 0.1f}});
    float drop = Fill(std::min(round, tip));
    float cross = std::max(Stroke(Segment(p, {-0.22f, -0.12f}, {0.22f, -0.12f}), 0.07f),
                           Stroke(Segment(p, {0.0f, -0.34f}, {0.0f, 0.1f}), 0.07f));
    return std::max(0.0f, drop - cross);
}

float Magnet(Vector2 p) {
    // A horseshoe opening upwards, with bright poles.
    float r = Vector2{p.x, p.y + 0.05f}.Magnitude();
    // Only the lower half of the ring is kept; the legs take over at its ends, (-0.42, -0.05) and
    // (0.42, -0.05).
    float arc = p.y < -0.05f ? Stroke(std::abs(r - 0.42f), 0.14f) : 0.0f;
    float legs = std::max(Stroke(Segment(p, {-0.42f, -0.05f}, {-0.42f, 0.45f}), 0.14f),
                          Stroke(Segment(p, {0.42f, -0.05f}, {0.42f, 0.45f}), 0.14f));
    // Dimming the body to 0.75 makes the poles, drawn at full strength, stand out.
    float body = std::max(arc, legs) * 0.75f;
    float poles = std::max(Stroke(Segment(p, {-0.42f, 0.5f}, {-0.42f, 0.66f}), 0.14f),
                           Stroke(Segment(p, {0.42f, 0.5f}, {0.42f, 0.66f}), 0.14f));
    return std::max(body, poles);
}

float Shockwave(Vector2 p) {
    float r = p.Magnitude();
    float c = Fill(r - 0.16f);
    // The rings get thinner and fainter outwards, at radius 0.42 and 0.7.
    c = std::max(c, Stroke(std::abs(r - 0.42f), 0.06f) * 0.9f);
    c = std::max(c, Stroke(std::abs(r - 0.7f), 0.05f) * 0.6f);
    return c;
}

float Stun(Vector2 p) {
    return Fill(Polygon(
        p,
        {{0.12f, 0.85f}, {-0.42f, 0.02f}, {-0.04f, 0.02f}, {-0.16f, -0.85f}, {0.42f, 0.1f}, {0.04f, 0.1f}}));
}

float Supersense(Vector2 p) {
    // An eye: two arcs meeting at the corners, an iris and a bright pupil.
    float upper = Vector2{p.x, p.y + 0.55f}.Magnitude() - 0.95f;
    float lower = Vector2{p.x, p.y - 0.55f}.Magnitude() - 0.95f;
    // The overlap of two circles of radius 0.95 shifted by 0.55 up and down: a lens 0.4 high on
    // each side of the middle, with corners near x = 0.77.
    float lens = std::max(upper, lower);
    float outline = Stroke(std::abs(lens), 0.05f);
    float r = p.Magnitude();
    float iris = Stroke(std::abs(r - 0.22f), 0.05f);
    float pupil = Fill(r - 0.1f);
    return std::max({outline, iris, pupil});
}

float Antiparasite(Vector2 p) {
    // A spiky parasite struck through.
    float r = p.Magnitude();
    float a = std::atan2(p.y, p.x);
    // The absolute cosine peaks eight times per turn, giving eight spikes from radius 0.36 to 0.5;
    // the sixth power makes them narrow.
    float spikes = 0.36f + 0.14f * std::pow(std::abs(std::cos(a * 4.0f)), 6.0f);
    float body = Fill(r - spikes) * 0.7f;
    float hole = Fill(r - 0.14f);
    float parasite = std::max(0.0f, body - hole * 0.5f);
    float strike = Stroke(Segment(p, {-0.66f, -0.66f}, {0.66f, 0.66f}), 0.075f);
    // The same line as the strike but wider. Removing it from the parasite leaves a dark border
    // along the strike.
    float gap = Stroke(Segment(p, {-0.66f, -0.66f}, {0.66f, 0.66f}), 0.16f);
    return std::max(parasite * (1.0f - gap), strike);
}

// The glyph is evaluated nine times per pixel, once for itself and eight times for the halo, so it
// must depend on the point alone.
void PaintIcon(engine::Atlas& atlas, const char* name, const Glyph& glyph, Color tint) {
    constexpr float kHalf = AbilityIcons::IconSize / 2.0f;
    atlas.AddSprite(name, AbilityIcons::IconSize, AbilityIcons::IconSize, [&](float px, float py) {
        Vector2 p{(px - kHalf) / kHalf, (kHalf - py) / kHalf};
        // The factor 1.08 shrinks the glyph slightly to leave room for its halo.
        float c = glyph(p * 1.08f);
        // A soft glow around the glyph: its coverage smeared over a few samples.
        float halo = 0.0f;
        for (int i = 0; i < 8; ++i) {
            float ang = kPi * 0.25f * static_cast<float>(i);
            halo += glyph(p * 1.08f + Vector2{std::cos(ang), std::sin(ang)} * 0.09f);
        }
        // The mean of the eight samples, reduced so that the halo never exceeds 0.4.
        halo = 0.4f * halo / 8.0f;
        float a = std::max(c, halo);
        if (a <= 0.0f) return Color{0, 0, 0, 0};
        // The glyph is near white at its heart, the halo carries the tint.
        float w = c / a;
        return Color{tint.r + (1.0f - tint.r) * 0.7f * w, tint.g + (1.0f - tint.g) * 0.7f * w,
                     tint.b + (1.0f - tint.b) * 0.7f * w, std::min(1.0f, a)};
    });
}

}  // namespace

void AbilityIcons::Paint() {
    engine::Atlas& atlas = engine::Atlas::Create(Atlas);
    // The last icon painted stands for the whole set, so it has to stay last in the list below.
    if (atlas.FindSpriteNamed("Antiparasite")) return;
    const Color cyan{0.45f, 0.92f, 1.0f, 1.0f}, aqua{0.5f, 1.0f, 0.85f, 1.0f},
        violet{0.75f, 0.62f, 1.0f, 1.0f}, amber{1.0f, 0.86f, 0.5f, 1.0f}, green{0.62f, 1.0f, 0.55f, 1.0f};
    PaintIcon(atlas, "LightBoost", LightBoost, amber);
    PaintIcon(atlas, "SpeedBoost", SpeedBoost, cyan);
    PaintIcon(atlas, "Antidote", Antidote, green);
    PaintIcon(atlas, "Magnet", Magnet, violet);
    PaintIcon(atlas, "Shockwave", Shockwave, aqua);
    PaintIcon(atlas, "Stun", Stun, amber);
    PaintIcon(atlas, "Supersense", Supersense, cyan);
    PaintIcon(atlas, "Antiparasite", Antiparasite, violet);
}
