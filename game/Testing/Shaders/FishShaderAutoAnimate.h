#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace Deeplume::Testing::Shaders {

// Drives a creature's swim material without a creature: the swim phase runs on, and PerformAttack plays
// the bite's sway and attack pulse, so that the shader can be judged in a test scene.
class FishShaderAutoAnimate : public engine::Component {
public:
    static constexpr float RestAmplitude = 3.0f;

    float swimAnimationSpeed = 1.0f;

    void PerformAttack();

    float WavePhase() const { return _wavePhase; }
    float AttackState() const { return _attackState; }
    float ZRotationAmplitude() const { return _zRotationAmplitude; }

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<FishShaderAutoAnimate>& t);

private:
    engine::Ref<engine::Renderer> renderer_;
    engine::Material block_;
    float _wavePhase = 0.0f;
    float _zRotationAmplitude = RestAmplitude;
    float _attackState = 0.0f;
};

}  // namespace Deeplume::Testing::Shaders
