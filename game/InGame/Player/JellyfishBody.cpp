#include "game/InGame/Player/JellyfishBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/InGame/Player/Jelly.h"

namespace {
// The tint of a jellyfish whose light is nearly gone: dim, and cold (its cyan turns violet).
const engine::Color kSpentTint{0.42f, 0.26f, 0.55f, 1.0f};
// Changes smaller than this are not worth touching every renderer of the model for.
constexpr float kShareStep = 0.005f;
}  // namespace

engine::Color JellyfishBody::LightTint(float share) {
    float s = std::clamp(share, 0.0f, 1.0f);
    // Most of the change in the lower half, where it matters to the player.
    float t = std::sqrt(s);
    return engine::Color::Lerp(kSpentTint, engine::Color::white(), t);
}

float JellyfishBody::GlowAlpha(float share) {
    return 0.3f + 0.7f * std::clamp(share, 0.0f, 1.0f);
}

void JellyfishBody::Reflect(engine::TypeBuilder<JellyfishBody>& t) {
    t.Base<engine::ShapeRenderer>();
}

void JellyfishBody::OnEnable() {
    engine::ShapeRenderer::OnEnable();
    ShowParts(true);
    player_ = gameObject().GetComponentInParent<Jelly>();
    engine::Transform* parent = transform().Parent();
    engine::SceneObject& model = parent ? parent->gameObject() : gameObject();
    std::vector<engine::Renderer*> parts;
    model.GetComponentsInChildren<engine::Renderer>(parts, true);
    parts_.assign(parts.begin(), parts.end());
    partAlphas_.clear();
    for (engine::Renderer* r : parts) partAlphas_.push_back(r->alpha);
    shownShare_ = -1.0f;
}

void JellyfishBody::LateUpdate() {
    const Jelly* player = player_.Get();
    // In the egg (and for a model shown outside play) the jellyfish is at its brightest.
    float share = player && player->born ? player->CurrentEnergy() / Jelly::kFullEnergy : 1.0f;
    if (std::fabs(share - shownShare_) >= kShareStep ||
        (share != shownShare_ && (share == 0.0f || share == 1.0f)))
        ShowLight(share);
}

void JellyfishBody::ShowLight(float share) {
    shownShare_ = share;
    engine::Color tint = LightTint(share);
    float glow = GlowAlpha(share);
    for (size_t i = 0; i < parts_.size(); ++i) {
        engine::Renderer* r = parts_[i].Get();
        if (!r) continue;
        r->color = tint;
        if (r->blendMode == engine::BlendMode::Additive) r->alpha = partAlphas_[i] * glow;
    }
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
