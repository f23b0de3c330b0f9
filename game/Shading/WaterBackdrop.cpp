/*
 * Builds layers of unlit rock polygons once a camera is available, then keeps them around it. The
 * build derives a tile for each layer from the camera's view at that depth and spreads the
 * silhouettes over it. Each LateUpdate measures the tiles again for a perspective camera and moves
 * the silhouettes that have left their tile to its other side, so the same objects are reused
 * however far the camera travels. Tile size and wrapping come from WaterMotes.
 */
#include "game/Shading/WaterBackdrop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/Shading/WaterMotes.h"

namespace {
constexpr float kTau = 6.28318530718f;
constexpr int kOutlinePoints = 20;
// Far enough behind the play plane and in front of the far clip to be drawn at all.
constexpr float kMinDepth = 1.0f;
constexpr float kMaxDepth = 500.0f;
// Together with the layer limit this caps the backdrop at 512 objects, whatever the fields say.
constexpr int kMaxPerLayer = 64;
constexpr size_t kMaxLayers = 8;
}  // namespace

void WaterBackdrop::Reflect(engine::TypeBuilder<WaterBackdrop>& t) {
    t.Field("layerDepths", &WaterBackdrop::layerDepths);
    t.Field("silhouettesPerLayer", &WaterBackdrop::silhouettesPerLayer);
    t.Field("farColor", &WaterBackdrop::farColor);
    t.Field("nearColor", &WaterBackdrop::nearColor);
    t.Field("viewMargin", &WaterBackdrop::viewMargin);
}

std::vector<engine::Vector2> WaterBackdrop::RockOutline(float width, float height, int pointCount) {
    // A lumpy radial profile: a few harmonics with random phases plus a little jitter per point, kept
    // well above zero so that the outline stays simple (it is star-shaped around the centre).
    constexpr int kHarmonics = 5;
    float amp[kHarmonics], phase[kHarmonics];
    for (int k = 0; k < kHarmonics; ++k) {
        // Higher harmonics are weaker: the first reaches at most 0.22, the fifth about 0.098, so
        // broad lumps outweigh fine ones.
        amp[k] = engine::Random::Range(0.04f, 0.22f) / std::sqrt(static_cast<float>(k + 1));
        phase[k] = engine::Random::Range(0.0f, kTau);
    }
    // Fewer than three points would enclose no area.
    pointCount = std::max(pointCount, 3);
    std::vector<engine::Vector2> points;
    points.reserve(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(pointCount);
        float r = 1.0f + engine::Random::Range(-0.04f, 0.04f);
        // The frequencies are the whole numbers 2 to 6, so the profile meets itself after a full
        // turn and the outline closes without a step.
        for (int k = 0; k < kHarmonics; ++k) r += amp[k] * std::sin(static_cast<float>(k + 2) * a + phase[k]);
        // The floor can take effect: with all harmonics at their lowest together the radius would
        // be about 1 - 0.04 - 0.71 = 0.25.
        r = std::max(r, 0.45f);
        points.push_back({std::cos(a) * width * 0.5f * r, std::sin(a) * height * 0.5f * r});
    }
    return points;
}

void WaterBackdrop::Start() {
    camera_ = engine::Camera::main();
    // Without a camera at this point, LateUpdate builds the layers once it finds one.
    if (camera_) Build(*camera_);
}

void WaterBackdrop::Build(engine::Camera& cam) {
    built_ = true;
    float camZ = cam.transform().Position().z;
    engine::Vector3 centre = cam.transform().Position();
    int perLayer = std::clamp(silhouettesPerLayer, 0, kMaxPerLayer);
    size_t layerCount = std::min(layerDepths.size(), kMaxLayers);
    layers_.clear();
    layers_.reserve(layerCount);
    for (size_t li = 0; li < layerCount; ++li) {
        float depth = std::clamp(layerDepths[li], kMinDepth, kMaxDepth);
        // Measured from the camera, not from the play plane: a layer at z 34 seen from z -10 is 44
        // away.
        float distance = depth - camZ;
        Layer layer{depth, WaterMotes::TileSize(distance, cam.fieldOfView, cam.aspect(), viewMargin), {}};
        // Runs from 0 for the first layer to 1 for the last, so three layers get 0, 0.5 and 1. A
        // single layer counts as the nearest, which also avoids dividing by zero.
        float t = layerCount > 1 ? static_cast<float>(li) / static_cast<float>(layerCount - 1) : 1.0f;
        engine::Color colour = engine::Color::Lerp(farColor, nearColor, t);
        for (int i = 0; i < perLayer; ++i) {
            engine::SceneObject* o = world().CreateObject(
                "Silhouette " + std::to_string(li) + "." + std::to_string(i), &transform());
            // Sized as a share of the view at that depth, a smaller share the farther the layer.
            float share = engine::Random::Range(0.10f, 0.20f) * (0.6f + 0.4f * t);
            float w = distance * share;
            float h = w * engine::Random::Range(0.45f, 1.4f);
            auto* shape = o->AddComponent<engine::ShapeRenderer>();
            shape->shape = engine::ShapeType::Polygon;
            shape->points = RockOutline(w, h, kOutlinePoints);
            shape->fillColor = colour;
            shape->lit = false;
            // Spread over the tile in a jittered row so that a layer is never bunched up on one side.
            float x =
                (static_cast<float>(i) + engine::Random::Range(0.15f, 0.85f)) / static_cast<float>(perLayer);
            // x is a fraction of the tile's width: of five silhouettes the third gets 0.43 to
            // 0.57, close to the centre. The height is random over the whole tile.
            o->transform.SetPosition({centre.x + (x - 0.5f) * layer.tile.x,
                                      centre.y + (engine::Random::Value() - 0.5f) * layer.tile.y, depth});
            layer.silhouettes.push_back(o);
        }
        layers_.push_back(std::move(layer));
    }
}

void WaterBackdrop::LateUpdate() {
    if (!camera_) {
        camera_ = engine::Camera::main();
        if (!camera_) return;
    }
    engine::Camera& cam = *camera_;
    if (!built_) Build(cam);
    engine::Vector3 c = cam.transform().Position();
    for (Layer& layer : layers_) {
        // Measured each frame because the distance, field of view or aspect may change. An
        // orthographic camera keeps the tile from the build.
        if (!cam.orthographic)
            layer.tile = WaterMotes::TileSize(layer.depth - c.z, cam.fieldOfView, cam.aspect(), viewMargin);
        for (const auto& ref : layer.silhouettes) {
            engine::SceneObject* o = ref.Get();
            // A silhouette destroyed in the meantime is passed over.
            if (!o) continue;
            engine::Vector3 p = o->transform.Position();
            engine::Vector2 offset{p.x - c.x, p.y - c.y};
            engine::Vector2 wrapped = WaterMotes::Wrap(offset, layer.tile);
            // Inside the tile Wrap returns the offset unchanged, so only silhouettes that crossed
            // an edge are moved. With a margin of 1.6 that edge lies 0.8 view widths from the
            // centre, while the view ends at 0.5.
            if (wrapped != offset) o->transform.SetPosition({c.x + wrapped.x, c.y + wrapped.y, p.z});
        }
    }
}
