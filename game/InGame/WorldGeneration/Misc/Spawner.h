#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SpawnPool;
}
class GameManager;

// Places one object from a pool at its own place shortly after its chunk is activated, by chance and,
// when `checkDifficulty`, within a difficulty window (both ends inclusive; a maximum of 0 for none).
// What it places is left to the chunk's clean-up.
class Spawner : public engine::Component {
public:
    static constexpr float kSpawnDelay = 0.2f;

    std::string poolName = "LooseElements";
    std::string templateName;
    bool checkDifficulty = false;
    int minDifficulty = 0;
    int maxDifficulty = 0;
    float rarity = 0.0f;
    bool randomSpawnRotationZ = false;
    engine::Quaternion spawnRotation = engine::Quaternion::identity();
    engine::SpawnPool* spawnPool = nullptr;  // the world's pool, which outlives every scene
    engine::Ref<GameManager> GManager;

    bool Holds(int difficulty) const {
        return !checkDifficulty ||
               (difficulty >= minDifficulty && (maxDifficulty == 0 || difficulty <= maxDifficulty));
    }

    static void Reflect(engine::TypeBuilder<Spawner>& t);
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Spawn();
};
