/*
 * Pushes its body at a steady force against the reference's right direction, which is read on
 * enabling and not followed afterwards.
 */
#include "game/InGame/Misc/ConstantForce2D.h"

#include "engine/physics/Rigidbody2D.h"

void ConstantForce2D::Reflect(engine::TypeBuilder<ConstantForce2D>& t) {
    t.Field("reference", &ConstantForce2D::reference).Field("force", &ConstantForce2D::force);
}

void ConstantForce2D::Awake() {
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void ConstantForce2D::OnEnable() {
    const engine::SceneObject* r = reference.Get();
    // Without a reference this is world right, so the push goes left.
    engine::Vector3 right = r ? r->transform.Right() : engine::Vector3::right();
    forceDirection = {-right.x, -right.y};
}

void ConstantForce2D::FixedUpdate() {
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    // A sleeping body is left to sleep.
    if (body && body->IsAwake()) body->AddForce(forceDirection * force);
}
