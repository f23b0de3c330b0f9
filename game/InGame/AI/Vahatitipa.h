#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
class SceneObject;
}  // namespace engine

// A jaw trap: its two jaw bodies are held open until anything enters its trigger, then pushed shut and
// kept so. The visible jaw and bone follow the bodies.
class Vahatitipa : public engine::Component {
public:
    engine::Ref<engine::SceneObject> topJaw;
    engine::Ref<engine::SceneObject> topCollider;
    engine::Ref<engine::SceneObject> bottomJawBone;
    engine::Ref<engine::Rigidbody2D> topJawRigidbody2D;
    engine::Ref<engine::Rigidbody2D> bottomJawRigidbody;
    engine::Ref<engine::SceneObject> bottomJawColliderTransform;
    float closingForce = 0.0f;
    float openingForce = 0.0f;
    bool closing = false;

    void Awake() override;
    void OnEnable() override { closing = false; }
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D&) override { closing = true; }
    static void Reflect(engine::TypeBuilder<Vahatitipa>& t);
};
