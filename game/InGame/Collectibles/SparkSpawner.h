#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// Sheds crystal sparks from its points at random intervals while something is inside its trigger (the
// scene's layers let only the jellyfish in).
class SparkSpawner : public engine::Component {
public:
    static constexpr float kShortestInterval = 0.1f;

    float minInterval = 0.5f;
    float maxInterval = 1.0f;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    int totalSps = 0;
    bool multiSPs = false;
    bool spawn = false;

    static void Reflect(engine::TypeBuilder<SparkSpawner>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine SpawnSparks();
    void SpawnOne();
};
