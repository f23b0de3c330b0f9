#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace Deeplume::Behaviours {

// A creature that bursts into a toxic cloud when it bumps into something on `layerMask`: its toxic area
// is shown and trails its head until `emissionDuration` after the latest such contact.
class ReleaseToxinsOnContact : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> emitters;
    float minimumInterval = 0.0f;
    float emissionDuration = 0.0f;
    bool applicationQuitting = false;
    engine::Ref<engine::SceneObject> toxicArea;
    engine::Ref<engine::SceneObject> head;
    engine::LayerMask layerMask;
    float smoothSpeed = 0.1f;
    float readyTime = 0.0f;
    float emissionEndTime = 0.0f;
    bool emitting = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnApplicationQuit() override { applicationQuitting = true; }
    void Release(bool alreadyEmitting);
    static void Reflect(engine::TypeBuilder<ReleaseToxinsOnContact>& t);
};

}  // namespace Deeplume::Behaviours
