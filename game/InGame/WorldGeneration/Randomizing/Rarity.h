#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// Shows its target by chance within a difficulty window (`maxDifficulty` exclusive; 0, or not above the
// minimum, for none): `rarity` is the chance that it stays hidden.
class Rarity : public engine::Component {
public:
    engine::Ref<engine::SceneObject> targetObject;
    int minDifficulty = 0;
    int maxDifficulty = 0;
    float rarity = 0.5f;
    bool unlimitedDif = false;
    engine::Ref<GameManager> GManager;

    static void Reflect(engine::TypeBuilder<Rarity>& t);
    void Awake() override;
    void OnEnable() override;
};
