/*
 * Shows at most one obstacle per enabling. Awake hides them all, OnEnable lets one through if
 * difficulty, chance and angle agree, and OnDisable hides them again so that the next enabling
 * starts from none.
 */
#include "game/InGame/WorldGeneration/Randomizing/Obstacle.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/InGame/GameManager.h"

void Obstacle::Reflect(engine::TypeBuilder<Obstacle>& t) {
    t.Field("obstacles", &Obstacle::obstacles)
        .Field("difficultyTrigger", &Obstacle::difficultyTrigger)
        .Field("rarity", &Obstacle::rarity, 0.0, 1.0)
        .Field("restrictAngle", &Obstacle::restrictAngle)
        .Field("minAngle", &Obstacle::minAngle)
        .Field("maxAngle", &Obstacle::maxAngle);
}

void Obstacle::HideAll() {
    for (const auto& o : obstacles)
        if (o) o->SetActive(false);
}

void Obstacle::Awake() {
    if (engine::SceneObject* manager = world().Find("Manager"))
        GManager = manager->GetComponent<GameManager>();
    totalObstacles = static_cast<int>(obstacles.size());
    HideAll();
}

void Obstacle::OnEnable() {
    if (totalObstacles == 0) return;
    const GameManager* hub = GManager.Get();
    // Without a manager the difficulty is 0, so a trigger above 0 then keeps the obstacles hidden.
    int d = hub ? hub->Difficulty : 0;
    if (d < difficultyTrigger) return;
    if (engine::Random::Value() <= rarity) return;
    if (restrictAngle) {
        float angle = std::fmod(transform().EulerAngles().z, 360.0f);
        // fmod keeps the sign, so -30 becomes 330 before the test. The window is compared in
        // degrees from 0 up and needs minAngle at or below maxAngle.
        if (angle < 0.0f) angle += 360.0f;
        if (angle < minAngle || angle > maxAngle) return;
    }
    int pick = totalObstacles > 1 ? engine::Random::Range(0, totalObstacles) : 0;
    // An empty reference still takes part in the draw, and picking it shows nothing.
    if (const auto& o = obstacles[static_cast<size_t>(pick)]) o->SetActive(true);
}

void Obstacle::OnDisable() {
    if (!GameManager::ApplicationIsQuittingOrPausing()) HideAll();
}
