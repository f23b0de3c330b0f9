#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A trailing ribbon (tentacles): a chain of points that starts at the object and lags behind its motion,
// each point easing toward its place behind the previous one (followSpeed per second) at a fixed
// spacing, with a travelling ripple that grows toward the tip. The ripple's phase is the material float
// "_SwimPhase" when set, else game time x waveSpeed. Simulated in LateUpdate, in game time.
class RibbonRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<RibbonRenderer>& t);
    void OnEnable() override;
    void LateUpdate() override;
    void Draw(RenderContext& ctx) override;

    float length = 1.5f;
    int segments = 12;
    float startWidth = 0.12f;
    float endWidth = 0.02f;
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0.0f);
    float followSpeed = 8.0f;
    Vector2 trailDirection{0.0f, -1.0f};  // local direction the ribbon hangs toward at rest
    float waveAmplitude = 0.08f;
    float waveNumber = 2.0f;  // ripples along the length
    float waveSpeed = 3.0f;

    // Puts the chain at rest behind the object (after a teleport).
    void ResetChain();
    const std::vector<Vector2>& points() const { return points_; }

private:
    std::vector<Vector2> points_;
    std::vector<Vector2> drawn_;
    LocalMesh mesh_;
    float z_ = 0.0f;
};

}  // namespace engine
