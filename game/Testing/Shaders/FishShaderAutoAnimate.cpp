/*
 * Feeds a renderer three shader values every frame through one property block: the swim phase, the
 * attack state and the sway amplitude. Update advances the phase itself, while PerformAttack only
 * starts tweens that change the other two fields over time, and Update passes on whatever they
 * hold by then.
 */
#include "game/Testing/Shaders/FishShaderAutoAnimate.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Deeplume::Testing::Shaders {

namespace {
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
}

void FishShaderAutoAnimate::Reflect(engine::TypeBuilder<FishShaderAutoAnimate>& t) {
    t.Field("swimAnimationSpeed", &FishShaderAutoAnimate::swimAnimationSpeed);
    t.Message("PerformAttack", &FishShaderAutoAnimate::PerformAttack);
}

void FishShaderAutoAnimate::Awake() {
    renderer_ = GetComponent<engine::Renderer>();
}

void FishShaderAutoAnimate::Update() {
    // Kept within one turn, so that the phase does not lose float precision as it runs on.
    _wavePhase = std::fmod(_wavePhase + swimAnimationSpeed * engine::Time::deltaTime(), kTwoPi);
    // fmod keeps the sign of its first argument, so a negative speed can leave a negative phase;
    // -0.5 becomes about 5.78.
    if (_wavePhase < 0.0f) _wavePhase += kTwoPi;
    if (!renderer_) return;
    block_.SetFloat("_SwimPhase", _wavePhase);
    block_.SetFloat("_AttackState", _attackState);
    block_.SetFloat("_ZRotationAmplitude", _zRotationAmplitude);
    renderer_->SetPropertyBlock(block_);
}

void FishShaderAutoAnimate::PerformAttack() {
    // The tweens may outlast this component, so their functions hold a Ref and test it before each
    // use.
    engine::Ref<FishShaderAutoAnimate> self(this);
    auto amplitude = [self](float v) {
        if (self) self->_zRotationAmplitude = v;
    };
    auto attack = [self](float v) {
        if (self) self->_attackState = v;
    };
    engine::Sequence::Create()
        .Append(engine::Tween::To([self] { return self ? self->_zRotationAmplitude : 0.0f; }, amplitude,
                                  12.0f, 0.6f))
        .Append(engine::Tween::To([self] { return self ? self->_zRotationAmplitude : 0.0f; }, amplitude,
                                  RestAmplitude, 1.0f))
        .SetTarget(this);
    // Runs beside the sway: the pulse starts at 0.1 s, peaks at 0.25 s and is over at 0.35 s,
    // while the sway is still rising towards its peak at 0.6 s.
    engine::Sequence::Create()
        .AppendInterval(0.1f)
        .Append(engine::Tween::To([self] { return self ? self->_attackState : 0.0f; }, attack, 1.0f, 0.15f)
                    .SetEase(engine::Ease::InOutQuad))
        .Append(engine::Tween::To([self] { return self ? self->_attackState : 0.0f; }, attack, 0.0f, 0.1f)
                    .SetEase(engine::Ease::InQuad))
        .SetTarget(this);
}

}  // namespace Deeplume::Testing::Shaders
