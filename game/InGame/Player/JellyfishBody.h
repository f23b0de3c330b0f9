#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"

// The bell of a jellyfish model, on its child "Jellyfish": the renderer the player shows and hides. The
// model is drawn in several parts (bell, core, rim, glow, tentacles); switching this renderer off or on
// switches every other renderer of the model with it, so a dead jellyfish vanishes whole.
class JellyfishBody : public engine::ShapeRenderer {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<JellyfishBody>& t);

private:
    void ShowParts(bool shown);
};
