/*
 * Writes the outline and overlay settings into the renderers found on the object and its children
 * at the first enabling, and switches the object off on collision or by message.
 */
#include "game/InGame/Effects/Highlight.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

void Highlight::Reflect(engine::TypeBuilder<Highlight>& t) {
    t.Field("outlineColor", &Highlight::outlineColor);
    t.Field("overlayColor", &Highlight::overlayColor);
    t.Field("disableAtCollision", &Highlight::disableAtCollision);
    t.Message("Disable", &Highlight::Disable);
}

void Highlight::OnEnable() {
    // Applied once: colours changed or renderers added later are not picked up by enabling again.
    if (applied_) return;
    applied_ = true;
    std::vector<engine::Renderer*> renderers;
    gameObject().GetComponentsInChildren<engine::Renderer>(renderers);
    for (engine::Renderer* r : renderers) {
        r->outline = true;
        r->outlineColor = outlineColor;
        r->overlayColor = overlayColor;
    }
}

void Highlight::OnCollisionEnter2D(const engine::Collision2D&) {
    if (disableAtCollision) Disable();
}

void Highlight::Disable() {
    gameObject().SetActive(false);
}
