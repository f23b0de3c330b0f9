/*
 * Builds a rounded panel as a triangle mesh: a fan around the centre, then concentric rings joined
 * by strips, with colour and softness stored in the vertices. The setters and Prepare raise
 * changed_ when the shape or colour may differ, and OnFill makes the mesh from the current values.
 * OnFill also records the colour it used, which Prepare compares on its next call.
 */
#include "engine/ui/UIRoundedRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void UIRoundedRect::Reflect(TypeBuilder<UIRoundedRect>& t) {
    t.Base<Widget>()
        .Field("cornerRadius", &UIRoundedRect::cornerRadius_)
        .Field("borderWidth", &UIRoundedRect::borderWidth_)
        .Field("borderColor", &UIRoundedRect::borderColor_)
        .Field("gradient", &UIRoundedRect::gradient_)
        .Field("bottomColor", &UIRoundedRect::bottomColor_);
}

void UIRoundedRect::SetCornerRadius(int r) {
    // Clamped before the comparison, so a negative radius on an already square panel changes
    // nothing.
    r = std::max(0, r);
    if (r == cornerRadius_) return;
    cornerRadius_ = r;
    changed_ = true;
}

void UIRoundedRect::SetBorder(int width, Color color) {
    borderWidth_ = std::max(0, width);
    borderColor_ = color;
    changed_ = true;
}

void UIRoundedRect::SetGradient(bool on, Color bottom) {
    gradient_ = on;
    bottomColor_ = bottom;
    changed_ = true;
}

// The colour is baked into the vertices, so a new widget colour needs a new mesh. The flag is
// raised before the base Prepare so that it is seen in the same call.
void UIRoundedRect::Prepare(float pixelsPerUnit) {
    if (!(filledColor_ == color())) changed_ = true;
    Widget::Prepare(pixelsPerUnit);
}

void UIRoundedRect::OnFill(UIGeometry& g, float k) {
    filledColor_ = color();
    Rect r = localRect();
    if (r.width <= 0 || r.height <= 0) return;
    // The lower limit on k avoids a division by zero when there are no pixels per unit.
    float feather = 1.0f / std::max(k, 1e-3f);  // one pixel, in UI units
    // Half the shorter side is the limit, or opposite corner arcs would overlap.
    float radius = std::min(static_cast<float>(cornerRadius_), std::min(r.width, r.height) * 0.5f);
    // The outline: corner arcs with enough segments to look round at this pixel size.
    int segs = std::clamp(static_cast<int>(std::ceil(radius * k / 3.0f)), 1, 16);
    std::vector<Vector2> dirs, centres;
    Vector2 c[4] = {{r.xMax() - radius, r.yMax() - radius},
                    {r.xMin() + radius, r.yMax() - radius},
                    {r.xMin() + radius, r.yMin() + radius},
                    {r.xMax() - radius, r.yMin() + radius}};
    // Each corner adds segs + 1 points, both ends included, so radius 16 at one pixel per unit
    // gives 6 segments and 28 points a ring. The straight sides are the gaps between one corner's
    // last point and the next corner's first.
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= segs; ++i) {
            float a = (q + static_cast<float>(i) / segs) * Mathf::PI * 0.5f;
            dirs.push_back({std::cos(a), std::sin(a)});
            centres.push_back(c[q]);
        }
    size_t n = dirs.size();
    Color top = color().WithAlpha(1.0f);
    Color bottom = gradient_ ? bottomColor_ : top;
    auto fillAt = [&](float y) {
        float t = r.height > 0 ? (y - r.yMin()) / r.height : 0.5f;
        return Color::Lerp(bottom, top, t);
    };
    // Rings from the inside out: the fill (soft edge inward of the border), the border, the outer feather.
    float bw = static_cast<float>(borderWidth_);
    // Inset is measured inward from the outline, and a negative one lies outside it. Returns the
    // index of the ring's first vertex.
    auto addRing = [&](float inset, bool border, float alpha) {
        int first = static_cast<int>(g.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            float rr = std::max(0.0f, radius - inset);
            Vector2 p = centres[i] + dirs[i] * rr;
            Color col = border ? borderColor_ : fillAt(p.y);
            col.a *= alpha;
            g.AddVertex(p, {0, 0}, col);
        }
        return first;
    };
    // Joins two rings point by point, which works because addRing gives each the same n points in
    // the same order. The modulo closes the loop.
    auto stitch = [&](int inner, int outer) {
        for (size_t i = 0; i < n; ++i) {
            int j = static_cast<int>((i + 1) % n);
            int ii = static_cast<int>(i);
            g.AddTriangle(inner + ii, outer + ii, outer + j);
            g.AddTriangle(inner + ii, outer + j, inner + j);
        }
    };
    // Centre fan.
    float fillEdge = bw > 0 ? bw : 0.0f;
    int centre = g.AddVertex(r.center(), {0, 0}, fillAt(r.center().y));
    int fillRing = addRing(fillEdge + feather * 0.5f, false, 1.0f);
    for (size_t i = 0; i < n; ++i)
        g.AddTriangle(centre, fillRing + static_cast<int>(i), fillRing + static_cast<int>((i + 1) % n));
    if (bw > 0) {
        // With radius 16, border 2 and a one-unit feather, the four rings have radii 13.5, 14.5,
        // 15.5 and 16.5: fill blends into border over the first step, and the last fades to clear.
        int borderInner = addRing(fillEdge - feather * 0.5f, true, 1.0f);
        stitch(fillRing, borderInner);
        int borderOuter = addRing(feather * 0.5f, true, 1.0f);
        stitch(borderInner, borderOuter);
        int edge = addRing(-feather * 0.5f, true, 0.0f);
        stitch(borderOuter, edge);
    } else {
        int edge = addRing(-feather * 0.5f, false, 0.0f);
        stitch(fillRing, edge);
    }
}

}  // namespace engine
