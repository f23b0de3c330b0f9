#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine
class GameManager;

// The giant squid: the jaws' ambush made by a squid placed in a scene. Its scene or template decides
// when it may attack (`monsterActivated`), when it backs away (`escape`) and starts its patrol; the squid
// snaps at the player whenever no wall lies over the player, and a "Scare" sends it off for good.
class GiantSquid : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;
    bool cinematic = false;
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::SceneObject> monster;
    engine::Ref<engine::SceneObject> monsterFront;
    engine::Ref<engine::SceneObject> mouthCollider;
    int difficultyTrigger = 0;
    float rarity = 0.0f;
    bool restrictAngle = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    bool escape = false;
    bool monsterActivated = false;
    bool attacking = false;
    float attackInterval = 3.0f;
    engine::Vector3 newAttackPosition;
    engine::LayerMask wallsLayer = 256;
    bool TargetVisible = false;
    engine::Ref<engine::ParticleSystem> JawParticles;

    void Scare();
    // True when the placed squid's z angle is allowed (always, without `restrictAngle`).
    bool CheckOrientation() const;
    // Attacks when the player is not under a wall.
    void CheckTarget();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<GiantSquid>& t);

private:
    void WakePlayer();
    engine::Routine MonsterPatrol();
    engine::Routine Attack();
    engine::Routine DelayedDestroy();
};
