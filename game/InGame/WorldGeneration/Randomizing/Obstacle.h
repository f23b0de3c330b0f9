#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// From `difficultyTrigger` on, shows one of its obstacles by chance (`rarity`: the chance of none),
// optionally only when the object is turned within [minAngle, maxAngle] degrees.
class Obstacle : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> obstacles;
    int totalObstacles = 0;
    int difficultyTrigger = 0;
    float rarity = 0.5f;
    bool restrictAngle = false;
    float minAngle = 0.0f;
    float maxAngle = 360.0f;
    engine::Ref<GameManager> GManager;

    static void Reflect(engine::TypeBuilder<Obstacle>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideAll();
};
