#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animation;
class ParticleSystem;
class Transform;
}  // namespace engine
class GameManager;

// The giant jaws ("Mutamara") that wait in a chunk's "MonsterZone": armed or not each time the zone is
// enabled (by the difficulty and a rarity draw), they snap at the player inside the zone every few
// seconds. The head (`monsterFront`) follows the player for the first moments of an attack, the jaws
// grow out of the dark around it and close; the "Deadly" mouth collider is live for half a second.
// Swallowed creatures take `monsterFront`'s facing and ride `lowerJawRef` into the depth.
class Monster : public engine::Component {
public:
    static constexpr float kMinAttackInterval = 1.5f;
    static constexpr float kMaxAttackInterval = 8.0f;
    static constexpr float kAttackDepth = 8.0f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;
    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::SceneObject> monster;
    engine::Ref<engine::SceneObject> monsterFront;
    engine::Ref<engine::SceneObject> mouthCollider;
    engine::Ref<engine::SceneObject> mouthColliderTsfm;
    engine::Ref<engine::SceneObject> mouthCenter;
    int difficultyTrigger = 0;
    float rarity = 0.0f;
    float damping = 0.6f;
    engine::Ref<engine::SceneObject> upperJaw;
    engine::Ref<engine::SceneObject> lowerJaw;
    engine::Ref<engine::SceneObject> upperJawGO;
    engine::Ref<engine::SceneObject> lowerJawGO;
    engine::Ref<engine::SceneObject> upperJawRef;
    engine::Ref<engine::SceneObject> lowerJawRef;
    engine::Vector3 vectorAlmostZero{0.01f, 0.01f, 0.01f};
    int difficulty = 0;
    bool zoneActive = false;
    bool triggered = false;
    bool playerInside = false;
    bool attacking = false;
    bool following = false;
    float nextAttackInterval = 0.0f;
    engine::Vector3 newAttackPosition;
    bool jawsActive = false;
    engine::Vector2 velocity;
    engine::Ref<engine::ParticleSystem> JawParticles;
    engine::Ref<engine::SceneObject> jawParticlesTsfm;

    void Shake();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static void Reflect(engine::TypeBuilder<Monster>& t);

private:
    void WakePlayer();
    engine::Routine Observe();
    engine::Routine Attack();
    void SetJawsActive(bool active);
    void KillJawTweens();

    engine::Tween upperGrowth_;
    engine::Tween lowerGrowth_;
};
