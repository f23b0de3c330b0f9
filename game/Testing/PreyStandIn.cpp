/*
 * Takes a prey out of play at the player's touch and lets a routine bring it back after a wait.
 */
#include "game/Testing/PreyStandIn.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Renderer.h"

void PreyStandIn::Reflect(engine::TypeBuilder<PreyStandIn>& t) {
    t.Field("respawnDelay", &PreyStandIn::respawnDelay);
    // The name must match the one OnCollisionEnter2D passes to StartRoutine.
    t.Routine("Respawn", &PreyStandIn::Respawn);
}

void PreyStandIn::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // While eaten_ is set, further contacts start no second routine.
    if (eaten_ || !collision.CompareTag("Player")) return;
    StartRoutine("Respawn");
}

engine::Routine PreyStandIn::Respawn() {
    eaten_ = true;
    Show(false);
    co_await engine::Seconds(respawnDelay);
    Show(true);
    eaten_ = false;
}

// Switches the colliders and renderers instead of the object, which itself stays active while
// Respawn waits.
void PreyStandIn::Show(bool shown) {
    std::vector<engine::Collider2D*> colliders;
    gameObject().GetComponentsInChildren<engine::Collider2D>(colliders, true);
    for (auto* c : colliders) c->SetEnabled(shown);
    std::vector<engine::Renderer*> renderers;
    gameObject().GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (auto* r : renderers) r->SetEnabled(shown);
}
