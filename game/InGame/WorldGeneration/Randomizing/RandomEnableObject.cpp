/*
 * Draws one index at each enabling and sets every object in the list on or off by it.
 */
#include "game/InGame/WorldGeneration/Randomizing/RandomEnableObject.h"

#include "engine/core/Random.h"

namespace Tovek {

void RandomEnableObject::Reflect(engine::TypeBuilder<RandomEnableObject>& t) {
    t.Field("objects", &RandomEnableObject::objects);
}

void RandomEnableObject::OnEnable() {
    if (objects.empty()) return;
    int pick = engine::Random::Range(0, static_cast<int>(objects.size()));
    // If the drawn entry is an empty reference, the others are still hidden and none is shown.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (const auto& o = objects[static_cast<size_t>(i)]) o->SetActive(i == pick);
}

}  // namespace Tovek
