/*
 * Simulates a chain of world-space points that trails the object and draws it as a tapered,
 * colour-graded strip. LateUpdate pins the head to the transform and lets the other points follow
 * in points_; Draw adds the ripple to a copy in drawn_, so the ripple never feeds back into the
 * simulation. ResetChain lays the chain out straight on enabling and whenever the point count
 * changes.
 */
#include "engine/render/RibbonRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/StripBuilder.h"

namespace engine {

void RibbonRenderer::Reflect(TypeBuilder<RibbonRenderer>& t) {
    t.Base<Renderer>()
        .Field("length", &RibbonRenderer::length)
        .Field("segments", &RibbonRenderer::segments)
        .Field("startWidth", &RibbonRenderer::startWidth)
        .Field("endWidth", &RibbonRenderer::endWidth)
        .Field("startColor", &RibbonRenderer::startColor)
        .Field("endColor", &RibbonRenderer::endColor)
        .Field("followSpeed", &RibbonRenderer::followSpeed)
        .Field("trailDirection", &RibbonRenderer::trailDirection)
        .Field("waveAmplitude", &RibbonRenderer::waveAmplitude)
        .Field("waveNumber", &RibbonRenderer::waveNumber)
        .Field("waveSpeed", &RibbonRenderer::waveSpeed);
}

void RibbonRenderer::OnEnable() {
    Renderer::OnEnable();
    ResetChain();
}

void RibbonRenderer::ResetChain() {
    // One more point than segments; the lower clamp keeps n - 1, a divisor below, at 1 or more.
    int n = std::clamp(segments, 1, 256) + 1;
    points_.resize(n);
    Vector3 head = transform().Position();
    Vector2 dir = transform().TransformDirection(Vector3(trailDirection.Normalized())).xy().Normalized();
    float seg = length / (n - 1);
    for (int i = 0; i < n; ++i) points_[i] = head.xy() + dir * (seg * i);
    z_ = head.z;
}

void RibbonRenderer::LateUpdate() {
    int n = std::clamp(segments, 1, 256) + 1;
    if (static_cast<int>(points_.size()) != n) ResetChain();
    float dt = Time::deltaTime();
    Vector3 head = transform().Position();
    z_ = head.z;
    Vector2 dir = transform().TransformDirection(Vector3(trailDirection.Normalized())).xy().Normalized();
    float seg = length / (n - 1);
    // Exponential easing keeps the catch-up independent of the frame rate: followSpeed 8 and dt
    // 0.1 close 1 - exp(-0.8), about 55 percent, of the gap.
    float k = 1.0f - std::exp(-std::max(0.0f, followSpeed) * dt);
    points_[0] = head.xy();
    for (int i = 1; i < n; ++i) {
        Vector2 target = points_[i - 1] + dir * seg;
        points_[i] += (target - points_[i]) * k;
        Vector2 d = points_[i] - points_[i - 1];
        float m = d.Magnitude();
        // Easing changes the spacing, so the point is put back seg away from its predecessor; when
        // the two coincide there is no direction to scale and the target is used.
        points_[i] = m > 1e-6f ? points_[i - 1] + d * (seg / m) : target;
    }
}

void RibbonRenderer::Draw(RenderContext& ctx) {
    int n = static_cast<int>(points_.size());
    if (n < 2) return;
    static const int phaseId = Shader::PropertyToID("_SwimPhase");
    float phase = material().HasProperty(phaseId) ? material().GetFloat(phaseId) : Time::time() * waveSpeed;
    drawn_.resize(n);
    constexpr float kTau = 6.28318530718f;
    for (int i = 0; i < n; ++i) {
        Vector2 prev = points_[i > 0 ? i - 1 : 0], next = points_[i + 1 < n ? i + 1 : n - 1];
        Vector2 t = (next - prev).Normalized();
        float f = static_cast<float>(i) / (n - 1);
        // f is 0 at the head, so the root stays attached while the sway grows toward the tip.
        float off = waveAmplitude * f * std::sin(phase - kTau * waveNumber * f);
        drawn_[i] = points_[i] + Vector2(-t.y, t.x) * off;
    }
    float last = static_cast<float>(n - 1);
    StripBuilder::Build(
        mesh_, drawn_.data(), n, false,
        [&](int i) { return startWidth + (endWidth - startWidth) * (i / last); },
        [&](int i) { return Color::Lerp(startColor, endColor, i / last); });
    // The points already carry world x and y, so the matrix only supplies the depth.
    Matrix4x4 M;
    M.m[2][3] = z_;
    EmitMesh(ctx, mesh_, M);
}

}  // namespace engine
