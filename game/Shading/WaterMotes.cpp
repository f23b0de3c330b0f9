/*
 * Draws drifting, twinkling specks around the camera from a fixed number of motes. Update moves
 * them freely in world space; LateUpdate then centres the object on the camera, sizes the tile and
 * scatters the motes when their number does not match the count. Draw wraps each position into the
 * tile for display alone and builds one mesh relative to the object, so the stored positions are
 * not changed by wrapping.
 */
#include "game/Shading/WaterMotes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
constexpr int kRim = 6;
// The corners of a regular hexagon on the unit circle, 60 degrees apart.
constexpr float kCos[kRim] = {1.0f, 0.5f, -0.5f, -1.0f, -0.5f, 0.5f};
constexpr float kSin[kRim] = {0.0f, 0.8660254f, 0.8660254f, 0.0f, -0.8660254f, -0.8660254f};
constexpr float kTau = 6.28318530718f;
}  // namespace

WaterMotes::WaterMotes() {
    // Specks of light in the water: they glow on their own, whatever the lighting.
    lit = false;
    blendMode = engine::BlendMode::Additive;
}

void WaterMotes::Reflect(engine::TypeBuilder<WaterMotes>& t) {
    t.Base<engine::Renderer>()
        .Field("count", &WaterMotes::count)
        .Field("sizeRange", &WaterMotes::sizeRange)
        .Field("moteColor", &WaterMotes::moteColor)
        .Field("driftSpeed", &WaterMotes::driftSpeed)
        .Field("twinkleSpeed", &WaterMotes::twinkleSpeed)
        .Field("viewMargin", &WaterMotes::viewMargin);
}

engine::Vector2 WaterMotes::TileSize(float distance, float verticalFovDegrees, float aspect, float margin) {
    // The view's height at that distance: 10 away with a field of view of 60 degrees gives 2 * 10
    // * tan(30°), about 11.5. The lower bounds keep the tile from collapsing at or behind the
    // camera and from being smaller than the view.
    float height =
        2.0f * std::max(distance, 0.1f) * std::tan(verticalFovDegrees * 0.5f * engine::Mathf::Deg2Rad);
    return engine::Vector2(height * aspect, height) * std::max(margin, 1.0f);
}

engine::Vector2 WaterMotes::Wrap(engine::Vector2 offset, engine::Vector2 size) {
    auto wrap = [](float v, float s) {
        // Written as a negation so that a NaN size is caught along with zero and negative ones.
        if (!(s > 0.0f)) return 0.0f;
        // Brings v into the range from -s/2 up to but not including s/2: with s = 10, 7 becomes -3
        // and both 5 and -5 become -5.
        return v - s * std::floor(v / s + 0.5f);
    };
    return {wrap(offset.x, size.x), wrap(offset.y, size.y)};
}

void WaterMotes::Awake() {
    count = std::clamp(count, 0, 4096);
    motes_.reserve(static_cast<size_t>(count));
    // A mote takes seven vertices, a centre and six rim points, and six triangles.
    mesh_.vertices.reserve(static_cast<size_t>(count) * (kRim + 1));
    mesh_.indices.reserve(static_cast<size_t>(count) * kRim * 3);
}

void WaterMotes::Scatter() {
    motes_.clear();
    engine::Vector3 centre = transform().Position();
    for (int i = 0; i < count; ++i) {
        Mote m;
        m.position = {centre.x + (engine::Random::Value() - 0.5f) * tile_.x,
                      centre.y + (engine::Random::Value() - 0.5f) * tile_.y};
        float a = engine::Random::Range(0.0f, kTau);
        float speed = driftSpeed * engine::Random::Range(0.4f, 1.0f);
        // Mostly a slow rise, as particles in still water seem to do when the viewer sinks.
        m.velocity = {std::cos(a) * speed * 0.6f, std::fabs(std::sin(a)) * speed};
        // A reversed range falls back to its first value.
        m.size = engine::Random::Range(sizeRange.x, std::max(sizeRange.x, sizeRange.y));
        m.phase = engine::Random::Range(0.0f, kTau);
        m.brightness = engine::Random::Range(0.35f, 1.0f);
        motes_.push_back(m);
    }
}

void WaterMotes::Update() {
    float dt = engine::Time::deltaTime();
    clock_ += dt;
    for (Mote& m : motes_) m.position += m.velocity * dt;
}

void WaterMotes::LateUpdate() {
    if (!camera_) camera_ = engine::Camera::main();
    engine::Camera* cam = camera_.Get();
    if (!cam) return;
    engine::Transform& self = transform();
    engine::Vector3 c = cam->transform().Position();
    engine::Vector3 p = self.Position();
    // Only x and y follow the camera; the object's own z sets the depth of the motes.
    if (p.x != c.x || p.y != c.y) self.SetPosition({c.x, c.y, p.z});
    // Must come before Scatter, which spreads the motes over this tile.
    if (!cam->orthographic) tile_ = TileSize(p.z - c.z, cam->fieldOfView, cam->aspect(), viewMargin);
    if (static_cast<int>(motes_.size()) != count) Scatter();
}

void WaterMotes::Draw(engine::RenderContext& ctx) {
    if (motes_.empty()) return;
    mesh_.Clear();
    engine::Vector3 centre = transform().Position();
    engine::Vector2 c{centre.x, centre.y};
    for (const Mote& m : motes_) {
        engine::Vector2 at = Wrap(m.position - c, tile_);
        // Swings between 0.1 and 1, so a mote dims but does not vanish.
        float swell = 0.55f + 0.45f * std::sin(m.phase + clock_ * twinkleSpeed);
        engine::Color colour = moteColor.WithAlpha(moteColor.a * m.brightness * swell);
        int centreIndex = mesh_.Add(at, colour);
        // The rim is transparent, so the colour fades from the centre outwards and the hexagon
        // looks like a soft dot.
        engine::Color rim = colour.WithAlpha(0.0f);
        float h = m.size * 0.5f;
        for (int k = 0; k < kRim; ++k) mesh_.Add(at + engine::Vector2(kCos[k], kSin[k]) * h, rim);
        // A fan around the centre; the remainder leads the sixth triangle back to the first rim
        // point.
        for (int k = 0; k < kRim; ++k)
            mesh_.Tri(centreIndex, centreIndex + 1 + k, centreIndex + 1 + (k + 1) % kRim);
    }
    EmitMesh(ctx, mesh_, LocalToWorld(transform()));
}
