#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

namespace engine {
class Rigidbody2D;
}

// A steady push on its own body, against the right direction of `reference` (taken when enabled).
class ConstantForce2D : public engine::Component {
public:
    engine::Ref<engine::SceneObject> reference;
    float force = 0.0f;
    engine::Vector2 forceDirection;
    engine::Ref<engine::Rigidbody2D> thisRigidbody2D;

    static void Reflect(engine::TypeBuilder<ConstantForce2D>& t);
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
};
