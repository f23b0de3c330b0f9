#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

// Drives the swim phase of several renderers at once, each one step ahead of the one before, for the
// vertex-animation test scene.
class TestVertexAnim : public engine::Component {
public:
    static constexpr float PhaseSpeed = 1.8f;

    std::vector<engine::Ref<engine::Renderer>> animationRenderers;

    float Phase() const { return phase_; }

    void Update() override;

    static void Reflect(engine::TypeBuilder<TestVertexAnim>& t);

private:
    float phase_ = 0.0f;
    engine::Material block_;
};
