#pragma once
#include <algorithm>
#include <cmath>

#include "engine/render/LocalMesh.h"

namespace engine {

// Builds a band of varying width and colour along a polyline (lines, ribbons), with mitred joins and a
// one-pixel soft edge on both sides.
struct StripBuilder {
    // width(i) and color(i) give the values at point i.
    template <typename WidthFn, typename ColorFn>
    static void Build(LocalMesh& mesh, const Vector2* pts, int n, bool loop, WidthFn width, ColorFn color) {
        mesh.Clear();
        if (n < 2) return;
        mesh.rimClosed = false;
        for (int i = 0; i < n; ++i) {
            Vector2 prev = i > 0 ? pts[i - 1] : (loop ? pts[n - 1] : pts[i]);
            Vector2 next = i + 1 < n ? pts[i + 1] : (loop ? pts[0] : pts[i]);
            Vector2 t0 = (pts[i] - prev).Normalized(), t1 = (next - pts[i]).Normalized();
            if (t0 == Vector2{}) t0 = t1;
            if (t1 == Vector2{}) t1 = t0;
            Vector2 t = (t0 + t1).Normalized();
            if (t == Vector2{}) t = t1;
            Vector2 nrm{-t.y, t.x};
            // Mitre: keep the band's width across sharp turns, within reason.
            float miter = 1.0f / std::max(0.3f, Vector2::Dot(nrm, Vector2{-t1.y, t1.x}));
            float h = std::max(0.0f, width(i)) * 0.5f * miter;
            Color c = color(i);
            mesh.Add(pts[i] + nrm * h, c);
            mesh.Add(pts[i] - nrm * h, c);
            mesh.Add(pts[i] + nrm * h, c.WithAlpha(0.0f), nrm);
            mesh.Add(pts[i] - nrm * h, c.WithAlpha(0.0f), -nrm);
        }
        int segs = loop ? n : n - 1;
        for (int i = 0; i < segs; ++i) {
            int a = 4 * i, b = 4 * ((i + 1) % n);
            mesh.Quad(a, b, b + 1, a + 1);
        }
        mesh.BeginSmoothing();
        for (int i = 0; i < segs; ++i) {
            int a = 4 * i, b = 4 * ((i + 1) % n);
            mesh.Quad(a + 2, b + 2, b, a);          // left edge
            mesh.Quad(a + 1, b + 1, b + 3, a + 3);  // right edge
        }
    }
};

}  // namespace engine
