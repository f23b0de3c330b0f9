#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

class GameManager;
class UserInterfaceController;
class BlockingFog;
namespace engine {
class Animation;
class Rigidbody2D;
}  // namespace engine

// The prey fish of the intro tutorial: it moves as the spawned one does, but nothing pulls it, it joins
// no list of creatures and records no discovery. It guards a fog wall: eating it shows the score label
// and lifts the wall.
class BulbFishTutorial : public engine::Component {
public:
    static constexpr float kEffectSeconds = 5.0f;
    static constexpr float kFirstLookDelay = 1.0f;
    static constexpr float kWanderChance = 0.9f;
    static constexpr float kMinWanderWait = 1.0f;
    static constexpr float kMaxWanderWait = 5.0f;
    // Looks come faster with the score here: down to 0.5 s from score 150 on.
    static constexpr float kScoreDivisor = 100.0f;
    static constexpr float kMaxWaitCut = 1.5f;

    engine::Ref<GameManager> GManager;
    engine::Ref<UserInterfaceController> userInterfaceController;
    engine::Transform* thisTransform = nullptr;
    engine::Rigidbody2D* thisRigidbody2D = nullptr;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<BlockingFog> blockingFog;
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

    void Escape(engine::Vector3 playerPos);
    void Swim();

    static void Reflect(engine::TypeBuilder<BulbFishTutorial>& t);
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine CheckPlayer();
    engine::Routine Wander();
    bool eaten_ = false;
};
