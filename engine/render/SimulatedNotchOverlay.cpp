#include "engine/render/SimulatedNotchOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

constexpr int kArcSteps = 10;

Vertex At(float x, float y) {
    Vertex v;
    v.x = x;
    v.y = y;
    v.r = v.g = v.b = 0;
    v.a = 255;
    return v;
}

// The black outside a quarter circle of radius r in the corner (cx, cy) of the screen; dx and dy point
// from the corner into the screen.
void Corner(std::vector<Vertex>& out, float cx, float cy, float dx, float dy, float r) {
    const float ox = cx + dx * r, oy = cy + dy * r;  // the arc's centre
    for (int i = 0; i < kArcSteps; ++i) {
        float a0 = 1.5707963f * i / kArcSteps, a1 = 1.5707963f * (i + 1) / kArcSteps;
        out.push_back(At(cx, cy));
        out.push_back(At(ox - dx * r * std::cos(a0), oy - dy * r * std::sin(a0)));
        out.push_back(At(ox - dx * r * std::cos(a1), oy - dy * r * std::sin(a1)));
    }
}

// A band across the middle of one edge with rounded ends: the notch. Points run along the edge from
// (x0, edge) to (x1, edge), the band reaching `depth` into the screen (sign by `inward`).
void Notch(std::vector<Vertex>& out, bool alongX, float edge, float from, float to, float depth,
           float inward) {
    auto P = [&](float along, float across) {
        return alongX ? At(along, edge + inward * across) : At(edge + inward * across, along);
    };
    const float r = std::min(depth, (to - from) / 2);
    const float innerFrom = from + r, innerTo = to - r;
    out.push_back(P(innerFrom, 0));
    out.push_back(P(innerTo, 0));
    out.push_back(P(innerTo, depth));
    out.push_back(P(innerFrom, 0));
    out.push_back(P(innerTo, depth));
    out.push_back(P(innerFrom, depth));
    for (int side = 0; side < 2; ++side) {
        const float c = side == 0 ? innerFrom : innerTo, s = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < kArcSteps; ++i) {
            float a0 = 1.5707963f * i / kArcSteps, a1 = 1.5707963f * (i + 1) / kArcSteps;
            out.push_back(P(c, 0));
            out.push_back(P(c + s * r * std::cos(a0), depth * std::sin(a0)));
            out.push_back(P(c + s * r * std::cos(a1), depth * std::sin(a1)));
        }
    }
}

}  // namespace

void SimulatedNotchOverlay::Draw(Graphics& g) {
    if (!Screen::simulatedNotch()) return;
    const float w = static_cast<float>(g.width()), h = static_cast<float>(g.height());
    if (w <= 0 || h <= 0) return;
    const ScreenInsets in = Screen::SimulatedNotchInsets(g.width(), g.height());
    const float shortSide = std::min(w, h);
    const float radius = shortSide * 0.1f;
    std::vector<Vertex> v;
    v.reserve(8 * 3 * kArcSteps + 6);
    Corner(v, 0, 0, 1, 1, radius);
    Corner(v, w, 0, -1, 1, radius);
    Corner(v, 0, h, 1, -1, radius);
    Corner(v, w, h, -1, -1, radius);
    // The notch itself is shallower and narrower than the band the safe area leaves out for it.
    const float depth = std::max(1.0f, 0.7f * std::max(in.top, in.left));
    const float half = shortSide * 0.27f;
    if (h >= w)
        Notch(v, true, 0, w / 2 - half, w / 2 + half, depth, 1);
    else
        Notch(v, false, 0, h / 2 - half, h / 2 + half, depth, 1);
    g.SetBlendMode(BlendMode::Alpha);
    g.DrawTriangles(v.data(), static_cast<int>(v.size()));
}

}  // namespace engine
