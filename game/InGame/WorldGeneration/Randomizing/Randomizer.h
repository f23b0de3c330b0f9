#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/WorldGeneration/Randomizing/Variant.h"

class GameManager;

// Shows one of its variants, drawn among those whose difficulty window holds the difficulty at the
// moment the object is enabled, or none.
class Randomizer : public engine::Component {
public:
    std::vector<Variant> variants;
    std::vector<engine::Ref<engine::SceneObject>> variantGOs;
    int totalVariants = 0;
    engine::Ref<engine::SceneObject> selectedVariant;
    // The union of the variants' windows, recomputed when created.
    int minDifficulty = 1000;
    int maxDifficulty = 1;
    engine::Ref<GameManager> GManager;

    static void Reflect(engine::TypeBuilder<Randomizer>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<int> candidates_;  // kept between enables: no allocation once it has grown
};
