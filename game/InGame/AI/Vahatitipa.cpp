/*
 * Drives two jaw bodies with opposite forces on each physics step, then poses the visible parts
 * from where the bodies ended up. The `closing` flag selects both the strength and the direction.
 */
#include "game/InGame/AI/Vahatitipa.h"

#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Vector2;
using engine::Vector3;

void Vahatitipa::Reflect(engine::TypeBuilder<Vahatitipa>& t) {
    t.Field("topJaw", &Vahatitipa::topJaw);
    t.Field("topCollider", &Vahatitipa::topCollider);
    t.Field("bottomJawBone", &Vahatitipa::bottomJawBone);
    t.Field("topJawRigidbody2D", &Vahatitipa::topJawRigidbody2D);
    t.Field("bottomJawRigidbody", &Vahatitipa::bottomJawRigidbody);
    t.Field("closingForce", &Vahatitipa::closingForce);
    t.Field("openingForce", &Vahatitipa::openingForce);
}

void Vahatitipa::Awake() {
    // The bone's target is taken from the body's own object, so it needs no field in `Reflect`.
    if (engine::Rigidbody2D* bottom = bottomJawRigidbody.Get())
        bottomJawColliderTransform = &bottom->gameObject();
}

void Vahatitipa::FixedUpdate() {
    Vector3 f3 = transform().Forward();
    Vector2 f{f3.x, f3.y};
    const float force = closing ? closingForce : openingForce;
    // Opening pushes the top jaw along forward and the bottom against it; closing swaps both.
    const float sign = closing ? -1.0f : 1.0f;
    if (engine::Rigidbody2D* top = topJawRigidbody2D.Get()) top->AddForce(f * (sign * force));
    if (engine::Rigidbody2D* bottom = bottomJawRigidbody.Get()) bottom->AddForce(f * (-sign * force));
    // Maps the collider's local z linearly to a pitch: 0 gives -85 degrees, 0.5 gives -50.
    if (topJaw && topCollider)
        topJaw->transform.SetLocalEulerAngles(
            {70.0f * topCollider->transform.LocalPosition().z - 85.0f, 0, 0});
    if (bottomJawBone && bottomJawColliderTransform) {
        engine::Transform& bone = bottomJawBone->transform;
        Vector3 d = bottomJawColliderTransform->transform.Position() - bone.Position();
        // A near-zero offset has no direction to look along, so the bone keeps its rotation.
        if (d.SqrMagnitude() > 1e-8f) bone.SetRotation(engine::Quaternion::LookRotation(d, f3));
    }
}
