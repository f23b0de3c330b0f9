#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

class GameManager;
namespace engine {
class Animation;
class Rigidbody2D;
}  // namespace engine

// The small glowing prey fish that the player eats for light (its collider is tagged "Prey"; the player
// does the eating). It hovers about the spot where it appeared, darts off now and then, and flees in a
// burst when the player comes within its vision. Eaten, it goes back to the pool "Wildlife", and the
// first one eaten in a game scene outside the tutorial records its lifeform. The magnet holds it still.
class BulbFish : public engine::Component {
public:
    static constexpr const char* LifeformName = "Mapura";
    static constexpr float kEffectSeconds = 5.0f;
    static constexpr float kFirstLookDelay = 1.0f;
    static constexpr float kMagnetSeconds = 1.0f;
    static constexpr float kWanderChance = 0.9f;
    static constexpr float kMinWanderWait = 1.0f;
    static constexpr float kMaxWanderWait = 5.0f;
    // The looks for the player come faster with the score: down to 0.8 s from score 240 on.
    static constexpr float kScoreDivisor = 200.0f;
    static constexpr float kMaxWaitCut = 1.2f;

    engine::Ref<GameManager> gameManager;
    engine::Transform* thisTransform = nullptr;
    engine::Rigidbody2D* thisRigidbody2D = nullptr;
    engine::Ref<engine::SceneObject> player;
    float escapeForce = 3.0f;
    float visionRange = 2.5f;
    float visionRangeSqr = 0.0f;
    int collisionLayer = 0;
    float rayDistance = 2.0f;
    engine::Ref<engine::Animation> anim;
    int curSwimAnim = 1;
    bool wanderWhenIdle = false;
    float scareTime = 0.0f;
    float scareCooldown = 4.0f;
    engine::Vector3 spawnPosition;
    bool inMagnet = false;

    void Magnetize();
    // A flight away from `playerPos`; nothing while the magnet holds the fish.
    void Escape(engine::Vector3 playerPos);
    // A wander swim about the spawn position.
    void Swim();

    static void Reflect(engine::TypeBuilder<BulbFish>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine CheckPlayer();
    engine::Routine Wander();
    engine::Routine Demagnetize();
    bool eaten_ = false;  // a fish is eaten once, whatever the contacts of its last step
};
