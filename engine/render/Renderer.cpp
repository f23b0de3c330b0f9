/*
 * Enters renderers into the RenderSystem while they are enabled and turns flat local meshes into
 * triangles in pixels. EmitMesh projects a mesh, culls it, colours and lights its vertices and
 * appends them to the batch shared through the RenderContext. Mesh points lie at local z 0, so the
 * matrix column for z is left out of the arithmetic. The Jacobian at the mesh's origin supplies
 * the pixel scale and the direction of edge normals.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("sortingOrder", &Renderer::sortingOrder)
        .Field("color", &Renderer::color)
        .Field("alpha", &Renderer::alpha)
        .Field("blendMode", &Renderer::blendMode)
        .Field("lit", &Renderer::lit)
        .Field("outline", &Renderer::outline)
        .Field("outlineColor", &Renderer::outlineColor)
        .Field("outlineWidth", &Renderer::outlineWidth)
        .Field("overlayColor", &Renderer::overlayColor);
}

void Renderer::OnEnable() {
    world().System<RenderSystem>().Register(*this);
}

void Renderer::OnDisable() {
    // The system may be absent here, in which case there is nothing to leave.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

Matrix4x4 Renderer::LocalToWorld(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // Recurses up to the root, so the local transform applies first and the root's last. Nothing
    // is cached: each call walks the whole parent chain.
    return t.Parent() ? LocalToWorld(*t.Parent()) * local : local;
}

Color Renderer::EffectiveTint() const {
    static const int tintId = Shader::PropertyToID("_TintColor");
    Color c = color * material_.GetColor(tintId, Color::white());
    // Three alphas multiply: a colour at 0.5, a material tint at 1 and alpha 0.5 give 0.25.
    c.a *= alpha;
    return c;
}

namespace {
// Screen-space derivative of the projection at local point (0, 0): columns are d(pixel)/d(local x) and
// d(pixel)/d(local y).
void Jacobian(const Matrix4x4& m, float& j00, float& j01, float& j10, float& j11, float& sx, float& sy,
              float& w) {
    // Quotient rule for X/w and Y/w. With m00 100, w 2 and no change of w along x, j00 is 200/4,
    // or 50 pixels per local unit. The caller must rule out w = 0 first.
    float X = m.m[0][3], Y = m.m[1][3];
    w = m.m[3][3];
    float iw = 1.0f / w, iw2 = iw * iw;
    sx = X * iw;
    sy = Y * iw;
    j00 = (m.m[0][0] * w - X * m.m[3][0]) * iw2;
    j01 = (m.m[0][1] * w - X * m.m[3][1]) * iw2;
    j10 = (m.m[1][0] * w - Y * m.m[3][0]) * iw2;
    j11 = (m.m[1][1] * w - Y * m.m[3][1]) * iw2;
}
}  // namespace

float Renderer::PixelScale(const RenderContext& ctx, const Matrix4x4& localToWorld) {
    Matrix4x4 mvp = ctx.worldToPixel * localToWorld;
    if (mvp.m[3][3] <= 1e-6f) return 0.0f;
    float j00, j01, j10, j11, sx, sy, w;
    Jacobian(mvp, j00, j01, j10, j11, sx, sy, w);
    // The root of the area scale, a mean of both axes: 100 by 25 pixels per unit gives 50. Zero
    // above means the origin is at or behind the camera.
    return std::sqrt(std::fabs(j00 * j11 - j01 * j10));
}

// Returns false when nothing was added: an empty mesh, one outside the view, or one reaching
// behind the near limit.
bool Renderer::EmitMesh(RenderContext& ctx, const LocalMesh& mesh, const Matrix4x4& M,
                        const Texture* texture) {
    if (mesh.indices.empty()) return false;
    Matrix4x4 mvp = ctx.worldToPixel * M;
    float w0 = mvp.m[3][3];
    if (w0 < ctx.nearClip) return false;

    float j00, j01, j10, j11, sx, sy, w;
    Jacobian(mvp, j00, j01, j10, j11, sx, sy, w);
    // Cull against the viewport with the mesh's bounds, the outline included.
    float scale = std::sqrt(std::max(j00 * j00 + j10 * j10, j01 * j01 + j11 * j11));
    // A skewed mapping can stretch up to about 1.42 times the longer column, which the factor 1.5
    // covers. Radius 1 at scale 50 with smoothing and no outline reaches 75 + 1 + 2 = 78 pixels.
    float reach = mesh.boundsRadius * scale * 1.5f + ctx.aaPixels + (outline ? outlineWidth : 0.0f) + 2.0f;
    const IntRect& pr = ctx.pixelRect;
    if (sx + reach < pr.x || sx - reach > pr.x + pr.w || sy + reach < pr.y || sy - reach > pr.y + pr.h)
        return false;

    // Normals go through the cofactor of the Jacobian (the inverse transpose up to scale); the sign keeps
    // them outward when the mapping mirrors (y points down on screen).
    float det = j00 * j11 - j01 * j10;
    float sgn = det < 0 ? -1.0f : 1.0f;
    // With scales 100 and -100 the determinant is negative, and the normal (0, 1) becomes (0,
    // -100), which still points up on screen.
    float c00 = j11 * sgn, c01 = -j10 * sgn, c10 = -j01 * sgn, c11 = j00 * sgn;

    Color tint = EffectiveTint();
    bool overlay = overlayColor.a > 0.0f;
    bool doLight = lit && blendMode != BlendMode::Additive;
    RenderBatch& batch = *ctx.batch;
    // Must come before the vertex count is read, as a state change may flush the batch. The
    // returned base is added to each index below.
    int base = batch.SetState(blendMode, texture);
    const size_t first = batch.vertices.size();
    batch.vertices.resize(first + mesh.vertices.size());
    Vertex* out = batch.vertices.data() + first;
    const float near = ctx.nearClip;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const LocalMesh::V& v = mesh.vertices[i];
        float X = mvp.m[0][0] * v.p.x + mvp.m[0][1] * v.p.y + mvp.m[0][3];
        float Y = mvp.m[1][0] * v.p.x + mvp.m[1][1] * v.p.y + mvp.m[1][3];
        float W = mvp.m[3][0] * v.p.x + mvp.m[3][1] * v.p.y + mvp.m[3][3];
        // No indices have been added yet, so cutting the vertices back undoes the mesh completely.
        if (W < near) {
            // Part of the mesh is behind the camera: drop it whole rather than draw it folded over.
            batch.vertices.resize(first);
            return false;
        }
        float iw = 1.0f / W;
        float px = X * iw, py = Y * iw;
        // Vertices with a normal move outward by aaPixels, whatever the zoom; those with a zero
        // normal stay in place. With smoothing off the shift is zero.
        if (v.n.x != 0.0f || v.n.y != 0.0f) {
            float nx = c00 * v.n.x + c01 * v.n.y, ny = c10 * v.n.x + c11 * v.n.y;
            float len = std::sqrt(nx * nx + ny * ny);
            if (len > 1e-12f) {
                float k = ctx.aaPixels / len;
                px += nx * k;
                py += ny * k;
            }
        }
        Color c = v.c * tint;
        // The overlay's alpha is the mixing weight and the shape's own alpha is kept: red 0.2
        // towards 1 at weight 0.5 gives 0.6. Mixing before lighting lets the light affect the
        // overlay too.
        if (overlay) {
            float t = overlayColor.a;
            c = {c.r + (overlayColor.r - c.r) * t, c.g + (overlayColor.g - c.g) * t,
                 c.b + (overlayColor.b - c.b) * t, c.a};
        }
        if (doLight) {
            Vector3 wp{M.m[0][0] * v.p.x + M.m[0][1] * v.p.y + M.m[0][3],
                       M.m[1][0] * v.p.x + M.m[1][1] * v.p.y + M.m[1][3],
                       M.m[2][0] * v.p.x + M.m[2][1] * v.p.y + M.m[2][3]};
            c = ctx.lighting.Apply(wp, c);
        }
        Vertex& o = out[i];
        o.x = px;
        o.y = py;
        o.SetColor(c);
        o.u = v.uv.x;
        o.v = v.uv.y;
    }
    const size_t firstIndex = batch.indices.size();
    // With smoothing off, the indices from smoothingFirst on are left out; their vertices stay in
    // the batch unused.
    const size_t count =
        ctx.aaPixels > 0.0f ? mesh.indices.size() : std::min(mesh.indices.size(), mesh.smoothingFirst);
    batch.indices.resize(firstIndex + count);
    int* idx = batch.indices.data() + firstIndex;
    for (size_t i = 0; i < count; ++i) idx[i] = mesh.indices[i] + base;

    if (outline && outlineWidth > 0.0f && mesh.rim.size() >= 2) {
        // A band outside the edge, with a soft outer border; drawn over the shape's own soft edge.
        int ob = batch.SetState(BlendMode::Alpha, nullptr);
        // The state change may have flushed the shape: read its edge vertices back from the mesh.
        Color oc = outlineColor;
        Color clear = oc.WithAlpha(0.0f);
        size_t n = mesh.rim.size();
        for (size_t i = 0; i < n; ++i) {
            const LocalMesh::V& v = mesh.vertices[mesh.rim[i].first];
            Vector2 ln = mesh.rim[i].second;
            float X = mvp.m[0][0] * v.p.x + mvp.m[0][1] * v.p.y + mvp.m[0][3];
            float Y = mvp.m[1][0] * v.p.x + mvp.m[1][1] * v.p.y + mvp.m[1][3];
            float W = mvp.m[3][0] * v.p.x + mvp.m[3][1] * v.p.y + mvp.m[3][3];
            // W needs no test here, since the first loop has already rejected meshes with a vertex
            // below the near limit.
            float px = X / W, py = Y / W;
            float nx = c00 * ln.x + c01 * ln.y, ny = c10 * ln.x + c11 * ln.y;
            float len = std::sqrt(nx * nx + ny * ny);
            if (len > 1e-12f) {
                nx /= len;
                ny /= len;
            }
            // Three vertices per rim point: on the edge, at the outline's full width, and faded
            // out beyond it. The width is in pixels, so it does not grow with the shape.
            batch.vertices.emplace_back(px, py, oc);
            batch.vertices.emplace_back(px + nx * outlineWidth, py + ny * outlineWidth, oc);
            batch.vertices.emplace_back(px + nx * (outlineWidth + ctx.aaPixels),
                                        py + ny * (outlineWidth + ctx.aaPixels), clear);
        }
        size_t segments = mesh.rimClosed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            // Each segment joins two such triples with two quads. On a closed rim of 4 points,
            // segment 3 wraps round to point 0; an open rim stops one segment earlier.
            int a = ob + static_cast<int>(3 * i), b = ob + static_cast<int>(3 * ((i + 1) % n));
            for (int k = 0; k < 2; ++k) {
                batch.indices.push_back(a + k);
                batch.indices.push_back(b + k);
                batch.indices.push_back(b + k + 1);
                batch.indices.push_back(a + k);
                batch.indices.push_back(b + k + 1);
                batch.indices.push_back(a + k + 1);
            }
        }
    }
    return true;
}

}  // namespace engine
