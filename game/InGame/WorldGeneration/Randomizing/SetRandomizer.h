#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

class GameManager;

// Shows one of its sets by difficulty: a pair (x, y) with y above 0 holds x to y inclusive, a pair
// (x, 0) every difficulty above x.
class SetRandomizer : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> sets;
    std::vector<engine::Vector2> setDifficulties;
    int totalSets = 0;
    engine::Ref<GameManager> GManager;

    static bool SetHolds(engine::Vector2 pair, int difficulty);

    static void Reflect(engine::TypeBuilder<SetRandomizer>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideAll();
    std::vector<int> candidates_;
};
