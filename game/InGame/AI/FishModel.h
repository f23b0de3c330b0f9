#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

// The swim "shader" of a creature's procedural model, on the model's "Body": each frame it reads the
// swim values the creature wrote into its renderer ("_SwimPhase", "_AttackState", "_ZRotationAmplitude",
// "_TailPitch") and poses the parts with them: the tail swings with the phase, the jaw opens with the
// attack, the fins flap, the body sways. It also turns the flat model to face where the creature's
// tilted model points, mirrored when it swims left, so that a side-view fish turns by folding through
// its width rather than going edge-on.
class FishModel : public engine::Component {
public:
    engine::Ref<engine::Renderer> swimRenderer;
    engine::Ref<engine::SceneObject> tail;
    engine::Ref<engine::SceneObject> jaw;
    engine::Ref<engine::SceneObject> finTop;
    engine::Ref<engine::SceneObject> finBottom;
    engine::Ref<engine::SceneObject> finSide;
    float tailSwing = 16.0f;  // degrees at a calm swim
    float jawOpen = 32.0f;    // degrees at a full bite
    float finFlap = 10.0f;    // degrees
    float turnWidth = 0.35f;  // how much of a turn the model folds through
    float maxPitch = 55.0f;   // degrees the body leans up or down at most

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<FishModel>& t);

private:
    struct Rest {
        engine::Quaternion rotation = engine::Quaternion::identity();
        engine::Vector3 scale = engine::Vector3::one();
    };
    void Pose(const engine::Ref<engine::SceneObject>& part, const Rest& rest, float degrees,
              float scaleY = 1.0f);

    Rest tailRest_, jawRest_, finTopRest_, finBottomRest_, finSideRest_;
    engine::Vector3 restScale_ = engine::Vector3::one();
};
