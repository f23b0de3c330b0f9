/*
 * Sets the body's centre of mass once from a marker object, then switches a glow on and off as the
 * player enters and leaves the trigger.
 */
#include "game/LevelDesign/Cachette.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Constants/TagStrings.h"

void Cachette::Reflect(engine::TypeBuilder<Cachette>& t) {
    t.Field("centerOfMass", &Cachette::centerOfMass);
    t.Field("fakeGlow", &Cachette::fakeGlow);
}

void Cachette::Awake() {
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    const engine::SceneObject* centre = centerOfMass.Get();
    if (body && centre) {
        // The position is relative to the marker's own parent, so nesting the marker deeper
        // changes the result.
        engine::Vector3 local = centre->transform.LocalPosition();
        body->SetCenterOfMass({local.x, local.y});
    }
}

void Cachette::OnEnable() {
    // Each enable starts with the glow hidden, whatever state it was left in.
    ShowGlow(false);
}

void Cachette::ShowGlow(bool shown) {
    if (engine::SceneObject* glow = fakeGlow.Get()) glow->SetActive(shown);
}

void Cachette::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag(Deeplume::Constants::TagStrings::Player)) ShowGlow(true);
}

void Cachette::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.CompareTag(Deeplume::Constants::TagStrings::Player)) ShowGlow(false);
}
