#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine
class GameManager;
class Jelly;

// A hot bubble from a vent: it rises along its up direction, straightens up, breathes, and bursts on its
// first contact, in a cleaner zone or far from the player. Bursting on the player burns it.
class Bubble : public engine::Component {
public:
    static constexpr float kRiseSpeed = 1.5f;
    static constexpr float kDespawnSqrDistance = 400.0f;
    static constexpr float kPushFactor = 20.0f;
    static constexpr float kSquashInterval = 0.1f;
    static constexpr float kSquashStep = 0.05f;
    static constexpr float kScaleTolerance = 1e-4f;

    engine::Ref<engine::SceneObject> mainBubble;
    engine::Ref<engine::SceneObject> mainCollider;
    engine::Ref<engine::ParticleSystem> bubbleParticles;
    engine::Ref<engine::ParticleSystem> hotFlow;
    float bubbleDamage = 25.0f;
    float checkInterval = 1.0f;
    bool despawned = false;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;

    static void Reflect(engine::TypeBuilder<Bubble>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Burst();

private:
    engine::Routine AutoDespawn();
    engine::Routine Squash();
    void Emit(bool on);
};
