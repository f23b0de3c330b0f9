/*
 * Turns the shape fields into a local mesh and redraws that mesh until something it depends on
 * changes. Draw picks a segment count, compares the current fields with the snapshot in built_,
 * and calls BuildMesh on a difference. BuildMesh sends polygons and rectangles through
 * BuildPolygon, which clips ears and may subdivide the result for lighting, and the other shapes
 * through BuildRadial, which stacks concentric rings. Both paths end with the rim list and, for
 * hard edges, a transparent fringe. The scratch vectors are members so that rebuilds reuse their
 * memory.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ShapeRenderer::Reflect(TypeBuilder<ShapeRenderer>& t) {
    t.Base<Renderer>()
        .Field("shape", &ShapeRenderer::shape)
        .Field("radius", &ShapeRenderer::radius)
        .Field("size", &ShapeRenderer::size)
        .Field("cornerRadius", &ShapeRenderer::cornerRadius)
        .Field("points", &ShapeRenderer::points)
        .Field("fillColor", &ShapeRenderer::fillColor)
        .Field("coreColor", &ShapeRenderer::coreColor)
        .Field("softness", &ShapeRenderer::softness)
        .Field("rimColor", &ShapeRenderer::rimColor)
        .Field("rimWidth", &ShapeRenderer::rimWidth)
        .Field("wobble", &ShapeRenderer::wobble)
        .Field("wobbleLobes", &ShapeRenderer::wobbleLobes)
        .Field("wobbleSpeed", &ShapeRenderer::wobbleSpeed)
        .Field("wobbleSeed", &ShapeRenderer::wobbleSeed)
        .Field("falloff", &ShapeRenderer::falloff)
        .Field("segments", &ShapeRenderer::segments)
        .Field("lightingDetail", &ShapeRenderer::lightingDetail);
}

namespace {
constexpr float kTau = 6.28318530718f;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
// BuildPolygon uses the sign to decide whether to reverse the points.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear also blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; a self-intersecting outline falls back to a fan for
// what is left rather than looping.
void Triangulate(const std::vector<Vector2>& p, std::vector<int>& work, LocalMesh& mesh, int base) {
    int n = static_cast<int>(p.size());
    work.resize(n);
    // work holds the outline indices still to be cut, in order; p itself is not modified, so the
    // emitted indices stay base plus the original position.
    for (int i = 0; i < n; ++i) work[i] = i;
    int guard = 0;
    while (work.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        int m = static_cast<int>(work.size());
        for (int i = 0; i < m; ++i) {
            int ia = work[(i + m - 1) % m], ib = work[i], ic = work[(i + 1) % m];
            Vector2 a = p[ia], b = p[ib], c = p[ic];
            if (Cross(b - a, c - b) <= 1e-12f) continue;  // reflex or flat corner
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                int ik = work[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                if (InTriangle(p[ik], a, b, c)) empty = false;
            }
            if (!empty) continue;
            mesh.Tri(base + ia, base + ib, base + ic);
            work.erase(work.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // Normally three corners are left and this emits the single last triangle; with more left it
    // is the fallback fan around work[0].
    for (size_t i = 1; i + 1 < work.size(); ++i) mesh.Tri(base + work[0], base + work[i], base + work[i + 1]);
}
}  // namespace

// Snapshot of the fields that shape the mesh, in the member order of Params, since the initialiser
// is positional. A new field that affects the geometry must be added to both, or changing it will
// not trigger a rebuild. The points are compared separately in Draw. Additive shapes count as
// unlit because light does not affect them, so they need no subdivision.
ShapeRenderer::Params ShapeRenderer::Current(int n) const {
    return {shape,
            radius,
            size,
            cornerRadius,
            fillColor,
            coreColor,
            rimColor,
            softness,
            rimWidth,
            wobble,
            wobbleSpeed,
            wobbleSeed,
            falloff,
            wobbleLobes,
            n,
            lightingDetail,
            lit && blendMode != BlendMode::Additive};
}

int ShapeRenderer::SegmentCount(int n) const {
    // A request of 0 or less falls back to the field, then to 32. At least 3 points are needed to
    // enclose an area.
    if (n <= 0) n = segments > 0 ? segments : 32;
    return std::clamp(n, 3, 512);
}

void ShapeRenderer::BuildMesh(int n, float time) {
    n = SegmentCount(n);
    // The snapshot is taken before building because BuildPolygon reads built_.lit, and it stores
    // the resolved count, which Draw compares against.
    built_ = Current(n);
    builtTime_ = time;
    hasMesh_ = true;
    mesh_.Clear();
    if (shape == ShapeType::Polygon) {
        builtPoints_ = points;
        BuildPolygon(points);
    } else if (shape == ShapeType::Rectangle) {
        float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
        // Limiting the radius to half the shorter side keeps the corner arcs from overlapping: a 2
        // by 1 rectangle gets at most 0.5.
        float cr = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));
        scratch_.clear();
        if (cr <= 0.0f) {
            scratch_ = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        } else {
            // Steps per corner: n = 32 gives 8 steps, so 9 points for each corner and 36 in all.
            int per = std::max(2, n / 4);
            const Vector2 centres[4] = {
                {hx - cr, -hy + cr}, {hx - cr, hy - cr}, {-hx + cr, hy - cr}, {-hx + cr, -hy + cr}};
            for (int c = 0; c < 4; ++c) {
                // The arcs start at -90, 0, 90 and 180 degrees, matching the order of the centres,
                // so the outline runs counter-clockwise from the lower right corner.
                float a0 = (c - 1) * kTau * 0.25f;
                for (int k = 0; k <= per; ++k) {
                    float a = a0 + kTau * 0.25f * k / per;
                    scratch_.push_back(centres[c] + Vector2(std::cos(a), std::sin(a)) * cr);
                }
            }
        }
        BuildPolygon(scratch_);
    } else {
        BuildRadial(n, time);
    }
}

void ShapeRenderer::BuildRadial(int n, float time) {
    // Outline points, counter-clockwise.
    scratch_.resize(n);
    float r = std::max(0.0f, radius);
    float phase = wobbleSeed + wobbleSpeed * time;
    for (int k = 0; k < n; ++k) {
        float a = kTau * k / n;
        float c = std::cos(a), s = std::sin(a);
        switch (shape) {
            case ShapeType::Ellipse:
                scratch_[k] = {c * size.x * 0.5f, s * size.y * 0.5f};
                break;
            case ShapeType::Blob: {
                // Two harmonics moving against each other look organic rather than like a gear.
                float lobes = static_cast<float>(std::max(1, wobbleLobes));
                float w =
                    std::sin(lobes * a + phase) + 0.5f * std::sin((lobes + 2) * a - 1.3f * phase + 1.7f);
                // The two sines add up to at most 1.5, so dividing by it bounds the wobble: radius
                // 0.5 with wobble 0.2 stays between 0.4 and 0.6.
                scratch_[k] = Vector2(c, s) * (r * (1.0f + wobble * w / 1.5f));
                break;
            }
            default:
                scratch_[k] = Vector2(c, s) * r;
                break;
        }
    }
    auto normal = [&](int k) {
        // The chord between the two neighbours approximates the tangent; turning it clockwise
        // points outward because the outline runs counter-clockwise.
        Vector2 d = scratch_[(k + 1) % n] - scratch_[(k + n - 1) % n];
        return Vector2(d.y, -d.x).Normalized();
    };

    // Radial colour profile: fractions of the outline with their colours.
    struct Ring {
        float f;
        Color c;
    };
    Ring rings[8];
    int count = 0;
    Color centre;
    bool fringe = false;
    if (shape == ShapeType::Glow) {
        centre = fillColor;
        for (int i = 1; i <= 5; ++i) {
            // With falloff 2 the ring at 0.4 gets 0.36 of the fill's alpha. The exponent's lower
            // bound matters at the outermost ring, where pow(0, 0) would give 1 instead of 0 and
            // leave a visible edge.
            float f = i / 5.0f;
            rings[count++] = {
                f, fillColor.WithAlpha(fillColor.a * std::pow(1.0f - f, std::max(0.01f, falloff)))};
        }
    } else {
        bool core = coreColor.a > 0.0f;
        float s = std::clamp(softness, 0.0f, 1.0f);
        // Everything up to this fraction keeps its full alpha; the rest is the soft fade.
        float edge = 1.0f - s;
        bool rim = rimWidth > 0.0f && rimColor.a > 0.0f && r > 0.0f;
        float rimFrac =
            rim ? std::clamp(rimWidth / std::max(r, std::max(size.x, size.y) * 0.5f), 0.0f, edge) : 0.0f;
        // Colour at fraction f of the outline: the core blend first, then the rim tint, which
        // leaves alpha alone, then the soft fade. With softness 0.2 the edge is 0.8, so f = 0.9
        // keeps half the alpha and f = 1 none.
        auto colourAt = [&](float f) {
            Color c = core && edge > 0 ? Color::Lerp(coreColor, fillColor, f / edge) : fillColor;
            if (rim && rimFrac > 0 && f > edge - rimFrac) {
                float t = std::clamp((f - (edge - rimFrac)) / rimFrac, 0.0f, 1.0f) * rimColor.a;
                c = {c.r + (rimColor.r - c.r) * t, c.g + (rimColor.g - c.g) * t, c.b + (rimColor.b - c.b) * t,
                     c.a};
            }
            if (f > edge && s > 0) c.a *= std::clamp(1.0f - (f - edge) / s, 0.0f, 1.0f);
            return c;
        };
        centre = colourAt(0);
        if (core && edge > 0.05f) rings[count++] = {edge * 0.5f, colourAt(edge * 0.5f)};
        if (rim && rimFrac > 0 && edge - rimFrac > 0.01f)
            rings[count++] = {edge - rimFrac, colourAt(edge - rimFrac)};
        if (edge > 0.0f) rings[count++] = {edge, colourAt(edge)};
        if (s > 0.0f) rings[count++] = {1.0f, colourAt(1.0f)};
        // A soft shape already reaches zero alpha at its outer ring, so only a hard edge needs the
        // fringe.
        fringe = s <= 0.0f;
        if (count == 0) rings[count++] = {1.0f, colourAt(1.0f)};
    }

    // The inner disc: a fan from the centre when the centre has a colour of its own, else a zigzag
    // strip across the disc from its top, whose wide, short triangles cost the rasteriser far fewer
    // rows than thin fan slices.
    bool fan = !(centre == rings[0].c);
    int c = fan ? mesh_.Add({}, centre) : -1;
    int prevStart = -1;
    for (int ri = 0; ri < count; ++ri) {
        int start = static_cast<int>(mesh_.vertices.size());
        // Each ring adds n vertices in the same angular order, so index k lies in the same
        // direction on every ring and neighbouring rings can be joined by quads.
        for (int k = 0; k < n; ++k) mesh_.Add(scratch_[k] * rings[ri].f, rings[ri].c);
        if (prevStart < 0 && !fan) {
            int top = n / 4;  // the outline starts at angle 0; a quarter turn on is the top
            auto at = [&](int i) { return start + (top + i + n) % n; };
            int lo = 1, hi = n - 1, a = at(0), b = at(1);
            bool fromHi = true;
            lo = 2;
            // Takes vertices alternately from both sides of the top, producing n - 2 triangles.
            // For n = 12 the outline indices run (3, 4, 2), (4, 2, 5), (2, 5, 1) and so on, so the
            // winding alternates from one triangle to the next.
            while (lo <= hi) {
                int next = fromHi ? at(hi--) : at(lo++);
                mesh_.Tri(a, b, next);
                a = b;
                b = next;
                fromHi = !fromHi;
            }
        } else {
            for (int k = 0; k < n; ++k) {
                int k1 = (k + 1) % n;
                if (prevStart < 0)
                    mesh_.Tri(c, start + k, start + k1);
                else
                    mesh_.Quad(prevStart + k, prevStart + k1, start + k1, start + k);
            }
        }
        prevStart = start;
    }
    // The edge the outline effect follows: the last opaque ring, or the outer one for soft shapes.
    int edgeRing = prevStart;
    for (int k = 0; k < n; ++k) mesh_.rim.push_back({edgeRing + k, normal(k)});
    if (fringe) {
        int start = static_cast<int>(mesh_.vertices.size());
        for (int k = 0; k < n; ++k) {
            const LocalMesh::V& e = mesh_.vertices[edgeRing + k];
            // The fringe vertex sits exactly on the edge vertex; it differs only in its zero alpha
            // and its normal, so the quads below have no area in local space.
            mesh_.Add(e.p, e.c.WithAlpha(0.0f), normal(k));
        }
        // Comes after the fill triangles and before the fringe quads; BuildPolygon keeps the same
        // order.
        mesh_.BeginSmoothing();
        for (int k = 0; k < n; ++k) {
            int k1 = (k + 1) % n;
            mesh_.Quad(edgeRing + k, edgeRing + k1, start + k1, start + k);
        }
    }
}

void ShapeRenderer::BuildPolygon(const std::vector<Vector2>& in) {
    // Leaves the mesh empty. BuildMesh has already recorded the snapshot, so Draw does not retry
    // until a field changes.
    if (in.size() < 3) return;
    // For rectangles `in` is scratch_ itself, so the reversal below would change it too; the rest
    // of the method reads p only.
    scratch_ = in;
    // Both the ear clipping and the outward normals rely on counter-clockwise order.
    if (SignedArea(scratch_) < 0) std::reverse(scratch_.begin(), scratch_.end());
    const std::vector<Vector2>& p = scratch_;
    int n = static_cast<int>(p.size());
    // Vertex normals: the mean of the two edges' outward normals.
    std::vector<Vector2>& normals = builtNormals_;
    normals.resize(n);
    for (int i = 0; i < n; ++i) {
        Vector2 e0 = p[i] - p[(i + n - 1) % n], e1 = p[(i + 1) % n] - p[i];
        Vector2 n0 = Vector2(e0.y, -e0.x).Normalized(), n1 = Vector2(e1.y, -e1.x).Normalized();
        Vector2 m = (n0 + n1).Normalized();
        // The two normals cancel where the outline doubles back on itself; the following edge's
        // normal then stands in.
        normals[i] = m == Vector2{} ? n1 : m;
    }
    int base = static_cast<int>(mesh_.vertices.size());
    for (int i = 0; i < n; ++i) mesh_.Add(p[i], fillColor);
    // Marks where the fill's triangles begin, so that only they are split.
    size_t firstIndex = mesh_.indices.size();
    Triangulate(p, scratchIdx_, mesh_, base);
    if (built_.lit && lightingDetail > 0.0f) Subdivide(firstIndex, lightingDetail);
    for (int i = 0; i < n; ++i) mesh_.rim.push_back({base + i, normals[i]});
    if (rimWidth > 0.0f && rimColor.a > 0.0f) {
        // A band inside the edge, from clear to rimColor, blended over the fill.
        int inner = static_cast<int>(mesh_.vertices.size());
        for (int i = 0; i < n; ++i) {
            Vector2 e1 = p[(i + 1) % n] - p[i];
            Vector2 n1 = Vector2(e1.y, -e1.x).Normalized();
            // Moving along the averaged normal must go further than rimWidth to keep the band
            // evenly wide: at a square corner the dot is about 0.707, so a width of 0.1 moves the
            // point 0.141. The floor of 0.35 stops sharp corners from shooting far inward, at
            // about 2.9 times the width.
            float miter = std::max(0.35f, Vector2::Dot(normals[i], n1));
            mesh_.Add(p[i] - normals[i] * (rimWidth / miter), rimColor.WithAlpha(0.0f));
        }
        int outer = static_cast<int>(mesh_.vertices.size());
        for (int i = 0; i < n; ++i) mesh_.Add(p[i], rimColor);
        for (int i = 0; i < n; ++i)
            mesh_.Quad(inner + i, inner + (i + 1) % n, outer + (i + 1) % n, outer + i);
    }
    int fringe = static_cast<int>(mesh_.vertices.size());
    for (int i = 0; i < n; ++i) {
        Color edge = fillColor;
        // With a rim, the fringe fades out from the fill tinted by the rim colour in proportion to
        // the rim's alpha, rather than from the plain fill.
        if (rimWidth > 0.0f && rimColor.a > 0.0f)
            edge = Color::Lerp(fillColor, rimColor.WithAlpha(fillColor.a), rimColor.a);
        mesh_.Add(p[i], edge.WithAlpha(0.0f), normals[i]);
    }
    mesh_.BeginSmoothing();
    for (int i = 0; i < n; ++i) mesh_.Quad(base + i, base + (i + 1) % n, fringe + (i + 1) % n, fringe + i);
}

void ShapeRenderer::Subdivide(size_t firstIndex, float maxEdge) {
    // Longest-edge bisection, sharing each midpoint between the triangles that split the same edge.
    // Edges split on one side only leave T-junctions along straight lines, which cannot open visible gaps.
    std::vector<int>& todo = todo_;
    // Moves the triangles from firstIndex on into the work list; finished ones are appended back
    // to the mesh, and earlier indices stay untouched.
    todo.assign(mesh_.indices.begin() + firstIndex, mesh_.indices.end());
    mesh_.indices.resize(firstIndex);
    // Cannot clash with a real edge, whose two halves are different vertex indices.
    constexpr uint64_t kEmpty = ~uint64_t(0);
    // A power of two at least twice the outline's triangles; it doubles when half full.
    size_t cap = 64;
    while (cap < todo.size()) cap *= 2;
    if (mids_.size() < cap) mids_.resize(cap);
    // Cleared on every rebuild, since the stored midpoints are vertex numbers of the previous
    // mesh.
    std::fill(mids_.begin(), mids_.end(), std::pair<uint64_t, int>{kEmpty, -1});
    size_t used = 0;
    // Returns the entry holding the key, or the free one where it belongs, probing linearly. The
    // mask needs a power-of-two size, and the search ends because the table is kept at most half
    // full.
    auto slot = [&](uint64_t key) -> std::pair<uint64_t, int>& {
        size_t mask = mids_.size() - 1;
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (mids_[i].first != kEmpty && mids_[i].first != key) i = (i + 1) & mask;
        return mids_[i];
    };
    float max2 = maxEdge * maxEdge;
    size_t budget = 20000;  // triangles: a huge wall stays drawable, only more coarsely lit
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        int b = todo.back();
        todo.pop_back();
        int a = todo.back();
        todo.pop_back();
        Vector2 pa = mesh_.vertices[a].p, pb = mesh_.vertices[b].p, pc = mesh_.vertices[c].p;
        float ab = (pb - pa).SqrMagnitude(), bc = (pc - pb).SqrMagnitude(), ca = (pa - pc).SqrMagnitude();
        float longest = std::max({ab, bc, ca});
        // Lengths are compared squared. With maxEdge 0.5, each half of a 1 by 1 square has squared
        // longest sides of 2, 1, 0.5 and then 0.25, so it is split three times into 8 triangles.
        // Finished and waiting triangles both count toward the budget; once it is reached, the
        // remainder is emitted unsplit.
        if (longest <= max2 || mesh_.indices.size() / 3 + todo.size() / 3 >= budget) {
            mesh_.Tri(a, b, c);
            continue;
        }
        // Rotate so that the longest edge is (a, b).
        if (bc == longest) {
            // Both pairs of swaps are cyclic shifts, so the triangle keeps its winding.
            std::swap(a, b);
            std::swap(b, c);
        } else if (ca == longest) {
            std::swap(a, c);
            std::swap(b, c);
        }
        // The smaller index goes in the upper half, so the edge gives the same key in either
        // direction; neighbouring triangles walk their shared edge in opposite ways.
        uint64_t key =
            a < b ? (uint64_t(uint32_t(a)) << 32) | uint32_t(b) : (uint64_t(uint32_t(b)) << 32) | uint32_t(a);
        std::pair<uint64_t, int>* e = &slot(key);
        int m;
        if (e->first == key) {
            m = e->second;
        } else {
            // Taking the colour of one end is enough, because the fill's vertices all have
            // fillColor.
            m = mesh_.Add((mesh_.vertices[a].p + mesh_.vertices[b].p) * 0.5f, mesh_.vertices[a].c);
            if (2 * (used + 1) > mids_.size()) {
                // Rehash into a table twice the size; it keeps that size for the next rebuild.
                std::vector<std::pair<uint64_t, int>> old(mids_.size() * 2, {kEmpty, -1});
                old.swap(mids_);
                for (const auto& o : old)
                    if (o.first != kEmpty) slot(o.first) = o;
                // The rehash moved the entries, so the earlier pointer no longer refers to this
                // key's slot.
                e = &slot(key);
            }
            *e = {key, m};
            ++used;
        }
        // The two halves, (a, m, c) and (m, b, c), keep the parent's winding and are tested again.
        todo.insert(todo.end(), {a, m, c, m, b, c});
    }
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    Matrix4x4 M = LocalToWorld(transform());
    int n = segments;
    bool curved = shape != ShapeType::Polygon && !(shape == ShapeType::Rectangle && cornerRadius <= 0.0f);
    if (!curved) {
        // Straight-edged shapes do not depend on the screen size; a constant request keeps zooming
        // from rebuilding them.
        n = 0;
    } else if (n <= 0) {
        float extent = shape == ShapeType::Ellipse || shape == ShapeType::Rectangle
                           ? std::max(std::fabs(size.x), std::fabs(size.y)) * 0.5f
                           : radius;
        // Enough segments that the outline strays from the true curve by half a pixel at most.
        float px = std::max(1.0f, extent * PixelScale(ctx, M));
        // Solves px * (1 - cos(pi / n)) = 0.5 for n. A radius of 100 pixels gives about 31.4,
        // rounded up to 32. Steps of 4 keep the cached mesh through small zoom changes and let n /
        // 4 land exactly on the top vertex.
        float ideal = px > 0.5f ? 3.14159265f / std::acos(std::max(-1.0f, 1.0f - 0.5f / px)) : 12.0f;
        n = static_cast<int>(std::ceil(std::clamp(ideal, 12.0f, 96.0f) / 4.0f)) * 4;
    }
    // Only a wobbling blob depends on time; the fixed 0 for the others keeps the time comparison
    // below from forcing a rebuild each frame.
    float time = shape == ShapeType::Blob && wobble != 0.0f ? Time::time() : 0.0f;
    // Compared as BuildMesh records it, or an outline without curves would be rebuilt every frame.
    if (!hasMesh_ || !(Current(SegmentCount(n)) == built_) || time != builtTime_ ||
        (shape == ShapeType::Polygon && points != builtPoints_))
        BuildMesh(n, time);
    EmitMesh(ctx, mesh_, M);
}

}  // namespace engine
