#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// A chunk switch: shows its Kohatora variant while pieces remain to be found, else the other one.
class KohatoraAvailability : public engine::Component {
public:
    engine::Ref<engine::SceneObject> kohatoraVariant;
    engine::Ref<engine::SceneObject> noKohatoraVariant;

    static void Reflect(engine::TypeBuilder<KohatoraAvailability>& t);
    void Start() override;
};
