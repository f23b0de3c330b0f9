#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A vent that lets hot bubbles rise while the player is within reach, more often as the run gets harder,
// and stops after `maxBubbles` (0 or below: never) until it is enabled again.
class BubbleSpawner : public engine::Component {
public:
    static constexpr float kMinInterval = 0.1f;
    static constexpr float kDifficultySlope = 50.0f;
    static constexpr float kReachSqrDistance = 2000.0f;

    float minInterval = 0.5f;
    float maxInterval = 2.0f;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    int totalSps = 0;
    bool multiSPs = false;
    int maxBubbles = 8;
    int bubbleCount = 0;
    bool spawn = false;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;

    // The pause factor at difficulty d: 2.5 at 0, 1.5 at 50, 1 from 75 on.
    static float IntervalFactor(int difficulty);

    static void Reflect(engine::TypeBuilder<BubbleSpawner>& t);
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine SpawnBubbles();
};
