#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

class GameManager;
namespace engine {
class Rigidbody2D;
}

// The small glowing prey fish that the player eats for light (its collider is tagged "Prey"; the player
// does the eating). For now it hovers and drifts about the spot where it appeared; eaten, it goes back
// to the pool "Wildlife", and the first one eaten in a game scene records its lifeform.
class BulbFish : public engine::Component {
public:
    static constexpr const char* LifeformName = "Mapura";
    static constexpr float kEffectSeconds = 5.0f;

    engine::Ref<GameManager> gameManager;
    engine::Transform* thisTransform = nullptr;
    engine::Rigidbody2D* thisRigidbody2D = nullptr;
    // How far and how fast it drifts about its spawn position.
    float driftRadius = 0.6f;
    float driftSpeed = 0.35f;
    float driftForce = 0.4f;
    engine::Vector3 spawnPosition;

    static void Reflect(engine::TypeBuilder<BulbFish>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    float phase_ = 0.0f;
    bool eaten_ = false;
};
