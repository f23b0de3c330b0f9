#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

// Pairs of a standard object and its special stand-in: each enabling swaps one pair, drawn at random,
// to its special one. Nothing swaps them back, so a second enabling may show two specials.
class RandomSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> SpecialVariants;
    std::vector<engine::Ref<engine::SceneObject>> StandardVariants;
    int totalVariants = 0;

    static void Reflect(engine::TypeBuilder<RandomSwitcher>& t);
    void Awake() override;
    void OnEnable() override;
};
