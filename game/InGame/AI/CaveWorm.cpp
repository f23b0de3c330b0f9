/*
 * Drives a worm by a single flag: OnEnable puts it back where Awake found it, a "Player" trigger
 * or the Chase message sets the flag, and FixedUpdate moves the worm while it is set.
 */
#include "game/InGame/AI/CaveWorm.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

void CaveWorm::Reflect(engine::TypeBuilder<CaveWorm>& t) {
    t.Field("anim", &CaveWorm::anim);
    t.Message("Chase", &CaveWorm::Chase);
}

void CaveWorm::Awake() {
    localStartPosition = transform().LocalPosition();
}

void CaveWorm::OnEnable() {
    transform().SetLocalPosition(localStartPosition);
    chase = false;
    if (anim) anim->Play("idle");
}

void CaveWorm::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player")) Chase();
}

void CaveWorm::Chase() {
    chase = true;
    if (anim) anim->CrossFade("swim", 0.3f);
}

void CaveWorm::FixedUpdate() {
    if (!chase) return;
    engine::Transform& t = transform();
    // The step is taken in the parent's space along the worm's own forward axis: 3.2 units per
    // second, so 0.064 for a fixed step of 0.02 s.
    t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * engine::Vector3::forward() *
                                               (kChaseSpeed * engine::Time::fixedDeltaTime()));
}
