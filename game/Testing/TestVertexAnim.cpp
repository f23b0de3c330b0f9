/*
 * Each frame advances one shared phase by PhaseSpeed radians a second, takes off a full turn once
 * it passes one, and hands it to the listed renderers, offset by their index.
 */
#include "game/Testing/TestVertexAnim.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void TestVertexAnim::Reflect(engine::TypeBuilder<TestVertexAnim>& t) {
    t.Field("animationRenderers", &TestVertexAnim::animationRenderers);
}

void TestVertexAnim::Update() {
    constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
    phase_ += PhaseSpeed * engine::Time::deltaTime();
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
    for (size_t i = 0; i < animationRenderers.size(); ++i) {
        // An empty slot still counts: the renderer at index 2 keeps its offset of 2 radians.
        if (!animationRenderers[i]) continue;
        block_.SetFloat("_SwimPhase", phase_ + static_cast<float>(i));
        animationRenderers[i]->SetPropertyBlock(block_);
    }
}
