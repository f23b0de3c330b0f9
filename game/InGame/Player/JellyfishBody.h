#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"

class Jelly;

// The bell of a jellyfish model, on its child "Jellyfish": the renderer the player shows and hides. The
// model is drawn in several parts (bell, core, rim, glow, tentacles); switching this renderer off or on
// switches every other renderer of the model with it, so a dead jellyfish vanishes whole.
//
// The whole model shows the light the jellyfish has left: full, it glows in its own colours; as the light
// drains the bell, its glow and its tentacles dim and cool towards violet, so that a player sees death
// coming on the jellyfish itself, not only in the reach of its light.
class JellyfishBody : public engine::ShapeRenderer {
public:
    // The tint of the model at a share of its light (0 to 1), and the extra fade of its additive glows.
    static engine::Color LightTint(float share);
    static float GlowAlpha(float share);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<JellyfishBody>& t);

private:
    void ShowParts(bool shown);
    void ShowLight(float share);

    engine::Ref<Jelly> player_;
    std::vector<engine::Ref<engine::Renderer>> parts_;
    std::vector<float> partAlphas_;  // each part's own alpha, which the glow scales
    float shownShare_ = -1.0f;
};
