#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine
class GameManager;

// A falling rock, tagged "Boulder" so that currents can be choked by it. It trails bubbles while it moves
// fast, knocks on walls and other boulders, and goes back to "LooseElements" in a cleaner zone or, unless
// placed by hand (`persistent`), once it is far from the player.
class Boulder : public engine::Component {
public:
    static constexpr float kDespawnSqrDistance = 1000.0f;
    static constexpr float kBubblesInterval = 0.5f;
    static constexpr float kBubblesSpeed = 0.5f;
    static constexpr float kKnockSpeed = 0.4f;
    static constexpr float kKnockSoundPause = 1.0f;

    bool persistent = false;
    engine::Ref<engine::ParticleSystem> bubbles;
    std::string SFX_Collision = "SFX_BoulderCollision";
    float checkInterval = 1.0f;
    engine::Vector3 localStartPos;
    engine::Quaternion localStartRot = engine::Quaternion::identity();
    float sfxUnlockTime = 0.0f;
    bool despawned = false;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;

    static void Reflect(engine::TypeBuilder<Boulder>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine AutoDespawn();
    engine::Routine MakeBubbles();
    void ReturnToPool();
    float Speed() const;
};
