#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PooledRef.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider2D;
class ParticleSystem;
}  // namespace engine
class GameManager;

// A treasure chest that rocks its lid while it waits. The jellyfish's touch throws the lid open and,
// more often deeper into a run, lets a reward star pop out.
class Chest : public engine::Component {
public:
    static constexpr float kEffectSeconds = 5.0f;
    static constexpr float kLidRiseY = 1.2f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> top;
    engine::Ref<engine::Collider2D> topCollider;
    engine::Ref<engine::SceneObject> topColliderGO;
    engine::Vector3 topColStartLocPos;
    engine::Ref<engine::SceneObject> spawnPoint;
    engine::Quaternion spawnRotation;
    engine::Ref<engine::ParticleSystem> idleBubbles;
    // Weak handles: a star taken back by its pool and spawned again for another chest is no longer ours.
    std::vector<engine::PooledRef> spawnedCollectibles;
    bool triggered = false;
    int curDifficulty = 0;
    engine::Tween topTween;
    engine::Tween topColTween;
    engine::Vector3 idleTweenMaxEuler{5.0f, 0.0f, 0.0f};
    engine::Vector3 openTweenMaxEuler{110.0f, 0.0f, 0.0f};
    std::string FX_Open = "FX_OpenChest";

    // A star pops out when a draw in 0 to 1 exceeds this: 0.3 at difficulty 0, 0.2 from difficulty 10.
    static float LotteryThreshold(int difficulty);

    static void Reflect(engine::TypeBuilder<Chest>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Open();
    void DrawLottery();
};
