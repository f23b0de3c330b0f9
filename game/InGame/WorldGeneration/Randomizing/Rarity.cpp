/*
 * Sets a target on or off at each enabling, from the difficulty window and a chance draw.
 */
#include "game/InGame/WorldGeneration/Randomizing/Rarity.h"

#include "engine/core/Random.h"
#include "game/InGame/GameManager.h"

void Rarity::Reflect(engine::TypeBuilder<Rarity>& t) {
    t.Field("targetObject", &Rarity::targetObject)
        .Field("minDifficulty", &Rarity::minDifficulty)
        .Field("maxDifficulty", &Rarity::maxDifficulty)
        .Field("rarity", &Rarity::rarity, 0.0, 1.0);
}

void Rarity::Awake() {
    GManager = GameManager::Instance();
    // Decided once in Awake, so changing the bounds later does not update it.
    unlimitedDif = maxDifficulty == 0 || minDifficulty >= maxDifficulty;
}

void Rarity::OnEnable() {
    engine::SceneObject* target = targetObject.Get();
    if (!target) return;
    const GameManager* hub = GManager.Get();
    int d = hub ? hub->Difficulty : 0;
    bool inWindow = d >= minDifficulty && (unlimitedDif || d < maxDifficulty);
    // The target is set either way, so a failed test also hides one left visible by an earlier
    // enabling. With a rarity of 0.7, a draw of 0.8 shows it.
    target->SetActive(inWindow && engine::Random::Value() > rarity);
}
