/*
 * Rebuilds a flat band from the point list on each draw and passes it to EmitMesh with a matrix.
 * The mesh is two-dimensional, so the first point's z travels in that matrix instead.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/StripBuilder.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::Draw(RenderContext& ctx) {
    int n = static_cast<int>(positions.size());
    if (n < 2) return;
    pts_.resize(n);
    for (int i = 0; i < n; ++i) pts_[i] = positions[i].xy();
    // At least two points remain here, so the divisor is never zero; three points give fractions
    // 0, 0.5 and 1.
    float last = static_cast<float>(n - 1);
    StripBuilder::Build(
        mesh_, pts_.data(), n, loop, [&](int i) { return startWidth + (endWidth - startWidth) * (i / last); },
        [&](int i) { return Color::Lerp(startColor, endColor, i / last); });
    Matrix4x4 M;
    if (useWorldSpace) {
        M.m[2][3] = positions[0].z;
    } else {
        // The depth offset is on the right, so it applies in local space before the object's own
        // transform.
        M = LocalToWorld(transform()) *
            Matrix4x4::TRS({0, 0, positions[0].z}, Quaternion::identity(), Vector3::one());
    }
    EmitMesh(ctx, mesh_, M);
}

}  // namespace engine
