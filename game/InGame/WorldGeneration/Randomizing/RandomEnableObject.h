#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace Tovek {

// Shows one of its objects, drawn at each enabling, and hides the others.
class RandomEnableObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> objects;

    static void Reflect(engine::TypeBuilder<RandomEnableObject>& t);
    void OnEnable() override;
};

}  // namespace Tovek
