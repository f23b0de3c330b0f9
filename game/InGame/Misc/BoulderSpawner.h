#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A trigger area that drops boulders from "LooseElements" one at a time while the player is inside it,
// each waiting until the previous one has fallen below the spawner, the pauses shorter as the run gets
// harder. It may follow the player's height between two helpers.
class BoulderSpawner : public engine::Component {
public:
    static constexpr float kMinInterval = 0.02f;
    static constexpr float kDifficultySlope = 70.0f;
    static constexpr float kOverlapRadius = 0.3f;
    static constexpr int kPlainBoulders = 10;
    static constexpr int kCrystalBoulders = 9;

    float minInterval = 0.15f;
    float maxInterval = 0.3f;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    int totalSps = 0;
    bool multiSPs = false;
    int maxBoulders = 0;
    int boulderCount = 0;
    int overlapCheckMask = 17408;
    engine::Ref<engine::SceneObject> maxHeightHelper;
    engine::Ref<engine::SceneObject> minHeightHelper;
    float distanceToPlayer = 12.0f;
    float followInterval = 0.1f;
    bool spawnCrystalBoulders = false;
    float crystalRarity = 0.0f;
    bool playerInArea = false;
    bool spawn = false;
    engine::Ref<engine::SceneObject> lastBoulder;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;

    // The pause factor at difficulty d: 2.5 at 0, 1.5 at 70, 1 from 105 on.
    static float IntervalFactor(int difficulty);

    static void Reflect(engine::TypeBuilder<BoulderSpawner>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine FollowPlayer();
    engine::Routine SpawnBoulders();
    bool LastBoulderHasFallen() const;
    void Drop();
};
