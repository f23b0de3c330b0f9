/*
 * Turns a polygon outline into the convex pieces that Box2D accepts. BuildShapes moves the points
 * into the given frame, passes a small convex outline on whole, and sends anything else through
 * Triangulate, adding one shape per triangle. The helpers above them all rest on the sign of a
 * cross product, where positive means a counter-clockwise turn.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping the
// last two gives -1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a * 0.5f;
}

// Every corner that turns must turn the same way; straight corners give 0 and are skipped, so
// extra points along an edge do no harm.
bool IsConvex(const std::vector<Vector2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (c == 0.0f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}
}  // namespace

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Base<Collider2D>().Field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

bool PolygonCollider2D::Triangulate(const std::vector<Vector2>& outline, std::vector<Vector2>& tris) {
    tris.clear();
    std::vector<Vector2> poly = outline;
    if (poly.size() < 3) return false;
    // The ear test below takes a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < outline.size() * outline.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            Vector2 a = poly[ip], b = poly[ic], c = poly[in];
            if (Cross(a, b, c) <= 0.0f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k : idx) {
                if (k == ip || k == ic || k == in) continue;
                Vector2 p = poly[k];
                // A point on the triangle's border counts as inside, so an ear that touches
                // another corner is passed over.
                if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // Each ear removes one corner, so a simple outline of 6 points without flat corners
            // ends as 4 triangles.
            tris.insert(tris.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: keep what was found
    }
    if (idx.size() == 3 && Cross(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 0.0f)
        tris.insert(tris.end(), {poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    return !tris.empty();
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
    if (points_.size() < 3) {
        if (!points_.empty()) Log::Error("PolygonCollider2D on '" + name() + "': needs at least 3 points");
        return;
    }
    std::vector<Vector2> local(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) local[i] = frame.Apply(points_[i] + offset());
    if (local.size() <= 8 && IsConvex(local)) {
        sink.AddConvex(local.data(), static_cast<int>(local.size()));
        return;
    }
    std::vector<Vector2> tris;
    if (!Triangulate(local, tris)) {
        Log::Error("PolygonCollider2D on '" + name() + "': the outline encloses no area");
        return;
    }
    for (size_t i = 0; i + 2 < tris.size(); i += 3) sink.AddConvex(&tris[i], 3);
}

}  // namespace engine
