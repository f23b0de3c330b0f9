#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/LocalMesh.h"
#include "engine/render/Renderer.h"

namespace engine {
class Camera;
}

// Faint specks drifting in the water at one depth (the object's z), so that the dark reads as deep
// water rather than an empty screen. The specks fill a tile a little larger than the main camera's view
// at that depth and wrap around it, so they never run out however far the camera travels; the
// perspective makes farther layers smaller and slower.
class WaterMotes : public engine::Renderer {
public:
    WaterMotes();

    int count = 40;
    engine::Vector2 sizeRange{0.03f, 0.08f};  // world units across
    engine::Color moteColor{0.55f, 0.8f, 0.85f, 0.25f};
    float driftSpeed = 0.08f;   // units per second
    float twinkleSpeed = 0.5f;  // radians per second of the slow brightness swell
    float viewMargin = 1.25f;   // the tile is the camera's view at this depth times this

    // The tile's size for a perspective view at `distance` in front of a camera.
    static engine::Vector2 TileSize(float distance, float verticalFovDegrees, float aspect, float margin);
    // `offset` brought into [-size/2, size/2) on each axis.
    static engine::Vector2 Wrap(engine::Vector2 offset, engine::Vector2 size);

    static void Reflect(engine::TypeBuilder<WaterMotes>& t);
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void Draw(engine::RenderContext& ctx) override;

private:
    struct Mote {
        engine::Vector2 position;  // world XY
        engine::Vector2 velocity;
        float size;
        float phase;
        float brightness;
    };
    void Scatter();

    std::vector<Mote> motes_;
    engine::LocalMesh mesh_;
    engine::Ref<engine::Camera> camera_;
    engine::Vector2 tile_{20.0f, 30.0f};
    float clock_ = 0.0f;
};
