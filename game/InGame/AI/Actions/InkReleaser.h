#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine
class Fish;

// A fleeing fish's ink: a puff of its cloud 0.4 s after its escape begins, and short-lived ink areas
// (from the pool "System") left along its way while the cloud lasts.
class InkReleaser : public engine::Component {
public:
    static constexpr float kReleaseDelay = 0.4f;
    static constexpr float kAreaTick = 0.5f;
    static constexpr float kAreaSpacingSqr = 2.0f;
    static constexpr float kAreaLife = 6.0f;

    std::vector<engine::Ref<engine::ParticleSystem>> emitters;
    float minimumInterval = 0.0f;
    float emissionDuration = 0.0f;
    bool applicationQuitting = false;
    engine::Ref<Fish> fishScript;
    engine::Transform* thisTransform = nullptr;
    engine::TemplateRef areaTrigger;
    engine::Ref<engine::SceneObject> lastAreaTriggerSpawned;
    int totalEmitters = 0;
    float inkReleaseTimer = 0.0f;
    float inkTimer = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { applicationQuitting = true; }
    void OnEscape();
    void ReleaseInk();
    static void Reflect(engine::TypeBuilder<InkReleaser>& t);

private:
    engine::Routine SpawnAreaTriggers();
    void SpawnAreaTrigger();
    bool subscribed_ = false;
};
