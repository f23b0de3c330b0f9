#include "game/InGame/Player/JellyfishBody.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void JellyfishBody::Reflect(engine::TypeBuilder<JellyfishBody>& t) {
    t.Base<engine::ShapeRenderer>();
}

void JellyfishBody::OnEnable() {
    engine::ShapeRenderer::OnEnable();
    ShowParts(true);
}

void JellyfishBody::OnDisable() {
    engine::ShapeRenderer::OnDisable();
    // Only a switch of this renderer itself hides the parts; the model's own deactivation (a roster
    // switch, the end of the scene) leaves their settings alone.
    if (!enabled()) ShowParts(false);
}

void JellyfishBody::ShowParts(bool shown) {
    if (world().isQuitting() || gameObject().IsDestroying()) return;
    engine::Transform* parent = transform().Parent();
    engine::SceneObject& model = parent ? parent->gameObject() : gameObject();
    std::vector<engine::Renderer*> parts;
    model.GetComponentsInChildren<engine::Renderer>(parts, true);
    for (engine::Renderer* r : parts)
        if (r != this && r->enabled() != shown) r->SetEnabled(shown);
}
