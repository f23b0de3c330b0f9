#include "Geometry.h"

#include <cmath>
#include <map>
#include <utility>

namespace chunkgen {

namespace {

// Lattice points are kept on a grid three times finer than the cells' corners, so that the two
// points splitting a cell edge have integer keys too.
constexpr int kSub = 3;
using Key = std::pair<int, int>;  // (row, column) on the fine lattice

struct Edge {
    Key a, b;
};

int Rows(const Mask& m) {
    return static_cast<int>(m.size());
}
int Cols(const Mask& m) {
    return m.empty() ? 0 : static_cast<int>(m[0].size());
}
bool Rock(const Mask& m, int r, int c) {
    return r >= 0 && c >= 0 && r < Rows(m) && c < Cols(m) && m[r][c];
}

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    auto v = [&](int dx, int dy) { return (Hash(ix + dx, iy + dy, seed) & 0xFFFFFF) / float(0xFFFFFF); };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return Lerp(Lerp(v(0, 0), v(1, 0), sx), Lerp(v(0, 1), v(1, 1), sx), sy);
}

int FillCornerTouches(Mask& rock) {
    int changed = 0;
    for (bool again = true; again;) {
        again = false;
        for (int r = 0; r + 1 < Rows(rock); ++r)
            for (int c = 0; c + 1 < Cols(rock); ++c) {
                bool a = rock[r][c], b = rock[r][c + 1], d = rock[r + 1][c], e = rock[r + 1][c + 1];
                if ((a && e && !b && !d) || (b && d && !a && !e)) {
                    // Fill the open cell nearer the top-left: stable for the same layout.
                    if (!b)
                        rock[r][c + 1] = true;
                    else
                        rock[r][c] = true;
                    ++changed;
                    again = true;
                }
            }
    }
    return changed;
}

RockShapes BuildRock(const Mask& rock, float left, float top, float cellSize, const RockStyle& style,
                     uint32_t seed) {
    const int rows = Rows(rock), cols = Cols(rock);
    auto onBorder = [&](Key k) {
        return k.first == 0 || k.second == 0 || k.first == rows * kSub || k.second == cols * kSub;
    };

    // Outline edges of the rock with the rock on their left, outside the grid counting as open water.
    std::vector<Edge> edges;
    auto add = [&](int r0, int c0, int r1, int c1) {
        edges.push_back({{r0 * kSub, c0 * kSub}, {r1 * kSub, c1 * kSub}});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!rock[r][c]) continue;
            // Walking counter-clockwise in the plane (y up, rows down): bottom edge left to right, right edge
            // upwards, top edge right to left, left edge downwards.
            if (!Rock(rock, r + 1, c)) add(r + 1, c, r + 1, c + 1);
            if (!Rock(rock, r, c + 1)) add(r + 1, c + 1, r, c + 1);
            if (!Rock(rock, r - 1, c)) add(r, c + 1, r, c);
            if (!Rock(rock, r, c - 1)) add(r, c, r + 1, c);
        }
    std::map<Key, size_t> from;
    for (size_t i = 0; i < edges.size(); ++i) from[edges[i].a] = i;

    auto toPlane = [&](Key k) {
        return Vec2{left + k.second * cellSize / kSub, top - k.first * cellSize / kSub};
    };

    // Loops of lattice points (each edge split in kSub steps).
    std::vector<std::vector<Key>> loops;
    std::vector<bool> used(edges.size(), false);
    for (size_t s = 0; s < edges.size(); ++s) {
        if (used[s]) continue;
        std::vector<Key> loop;
        for (size_t i = s; !used[i];) {
            used[i] = true;
            Key a = edges[i].a, b = edges[i].b;
            for (int k = 0; k < kSub; ++k)
                loop.push_back(
                    {a.first + (b.first - a.first) * k / kSub, a.second + (b.second - a.second) * k / kSub});
            auto next = from.find(b);
            if (next == from.end()) break;
            i = next->second;
        }
        loops.push_back(std::move(loop));
    }

    // A point is part of a rock face unless it lies on the grid's edge (where the next chunk takes over).
    // Faces are smoothed with their ends pinned, then roughened along their normals. Each face belongs
    // to one loop, so its fill and its rim follow the same points.
    RockShapes out;
    for (const auto& loop : loops) {
        const size_t n = loop.size();
        std::vector<Vec2> p(n);
        std::vector<bool> pinned(n);
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            p[i] = toPlane(loop[i]);
            pinned[i] = onBorder(loop[i]);
            any |= pinned[i];
        }
        for (int pass = 0; pass < style.smoothing * 2; ++pass) {
            std::vector<Vec2> q = p;
            for (size_t i = 0; i < n; ++i) {
                if (pinned[i]) continue;
                const Vec2& a = p[(i + n - 1) % n];
                const Vec2& b = p[(i + 1) % n];
                q[i] = {0.5f * p[i].x + 0.25f * (a.x + b.x), 0.5f * p[i].y + 0.25f * (a.y + b.y)};
            }
            p.swap(q);
        }
        std::vector<Vec2> rough = p;
        for (size_t i = 0; i < n; ++i) {
            if (pinned[i]) continue;
            const Vec2& a = p[(i + n - 1) % n];
            const Vec2& b = p[(i + 1) % n];
            float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-6f) continue;
            // Points next to a pinned one move less, so faces meet the chunk's edge where the cells say.
            float fade = (pinned[(i + n - 1) % n] || pinned[(i + 1) % n]) ? 0.3f : 1.0f;
            float d = (ValueNoise(p[i].x * style.grain, p[i].y * style.grain, seed) * 2 - 1) *
                      style.roughness * fade;
            rough[i] = {p[i].x - dy / len * d, p[i].y + dx / len * d};
        }

        // The fill: the chunk's straight edges keep only their corners.
        std::vector<Vec2> piece;
        for (size_t i = 0; i < n; ++i) {
            bool straightRun = pinned[i] && pinned[(i + n - 1) % n] && pinned[(i + 1) % n];
            const Vec2& a = rough[(i + n - 1) % n];
            const Vec2& b = rough[(i + 1) % n];
            bool collinear =
                std::fabs((rough[i].x - a.x) * (b.y - a.y) - (rough[i].y - a.y) * (b.x - a.x)) < 1e-4f;
            if (straightRun && collinear) continue;
            piece.push_back(rough[i]);
        }
        out.pieces.push_back(std::move(piece));

        // The faces: runs of unpinned points (with the pinned ends that hold them), set back into the rock.
        auto setBack = [&](size_t i) {
            const Vec2& a = rough[(i + n - 1) % n];
            const Vec2& b = rough[(i + 1) % n];
            float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-6f) return rough[i];
            float h = style.rimWidth * 0.5f;
            // The rock is on the left of the walking direction.
            return Vec2{rough[i].x - dy / len * h, rough[i].y + dx / len * h};
        };
        if (!any) {
            RockShapes::Face f;
            f.closed = true;
            for (size_t i = 0; i < n; ++i) f.points.push_back(setBack(i));
            out.faces.push_back(std::move(f));
            continue;
        }
        size_t start = 0;
        while (!pinned[start]) ++start;
        RockShapes::Face f;
        for (size_t k = 1; k <= n; ++k) {
            size_t i = (start + k) % n;
            if (!pinned[i]) {
                if (f.points.empty()) f.points.push_back(rough[(i + n - 1) % n]);
                f.points.push_back(setBack(i));
            } else if (!f.points.empty()) {
                f.points.push_back(rough[i]);
                out.faces.push_back(std::move(f));
                f = {};
            }
        }
    }
    return out;
}

}  // namespace chunkgen
