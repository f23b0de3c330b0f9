/*
 * Renders one composed underwater scene into a 360 x 640 target, writes it out as a PNG and checks
 * a few pixels. Lighting is set through shader globals, then the shapes, ribbons and particles are
 * built, the world is stepped one frame and the image is captured. Sample points are mostly given
 * in world units and projected through the camera. The checks use loose limits and comparisons
 * between pixels, not exact colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderTestUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RibbonRenderer.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;
using rendertest::PixelAt;

// The game's look in one frame: almost black water, a jellyfish whose own light and glow carry the
// scene, rocks and fish that fade into the dark away from it. The picture is kept next to the tests
// (render_look.png) for a person to look at.
TEST(Look, DarkWaterLitByTheJellyfishGlow) {
    // Shader globals and the random state are not part of a world, so both are set to known values
    // first; otherwise an earlier test could change the picture.
    Shader::ResetGlobals();
    rendertest::UseTestLightGlobals();
    Random::InitState(3);
    World world;
    auto& rs = world.System<RenderSystem>();
    rs.CreateOffscreenTarget(360, 640);
    SceneObject* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(0.02f, 0.05f, 0.09f);
    cam->backgroundBottomColor = Color(0.0f, 0.01f, 0.02f);
    // The distance at which 8 units fill the width at z = 0. The height is then 8 / 360 * 640 =
    // 14.22, so x is visible from -4 to 4 and y from about -7.1 to 7.1.
    float z = -(8.0f / 360.0f * 640.0f) / (2.0f * std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2.0f));
    camObj->transform.SetPosition({0, 0, z});

    // The jellyfish's light: range 7 + 2 x brightness, here brightness 1.
    Vector3 jelly{0.0f, 0.5f, 0.0f};
    Shader::SetGlobalVector("_PointLightColor", Vector4(0.5f, 0.85f, 1.0f, 1.0f));
    Shader::SetGlobalVector("_PointLightPos", Vector4(jelly, 1));
    Shader::SetGlobalFloat("_PointLightRange", 9.0f);
    Shader::SetGlobalColor("_AmbientLightColor", Color(0.03f, 0.04f, 0.07f, 1));

    auto shape = [&](const char* name, Vector3 pos, ShapeType type) {
        SceneObject* o = world.CreateObject(name);
        o->transform.SetPosition(pos);
        auto* s = o->AddComponent<ShapeRenderer>();
        s->shape = type;
        return s;
    };
    // Rocks along the bottom, near (lit) and at the side far from the light.
    for (int i = 0; i < 7; ++i) {
        // Seven rocks from x = -3.6 to 3.6 in steps of 1.2, with the odd ones raised by 0.5.
        auto* r = shape("Rock", {-3.6f + i * 1.2f, -6.2f + (i % 2) * 0.5f, 0.2f}, ShapeType::Blob);
        r->radius = 1.1f;
        r->wobble = 0.3f;
        // Stands still, so the outline does not depend on time; the seed below gives the rocks
        // different shapes.
        r->wobbleSpeed = 0.0f;
        r->wobbleSeed = i * 2.1f;
        r->fillColor = Color(0.12f, 0.2f, 0.24f);
        r->rimColor = Color(0.3f, 0.45f, 0.5f, 1);
        r->rimWidth = 0.12f;
    }
    auto* wall = shape("Wall", {0, 0, 0.1f}, ShapeType::Polygon);
    // The left edge of the view is at x = -4, so the points at -4.5 keep the wall's outer side out
    // of the picture.
    wall->points = {{-4.5f, 1.5f}, {-2.8f, 2.2f}, {-2.3f, 3.6f}, {-3.0f, 5.5f}, {-4.5f, 6.5f}};
    wall->fillColor = Color(0.13f, 0.19f, 0.23f);
    wall->rimColor = Color(0.3f, 0.45f, 0.5f, 1);
    wall->rimWidth = 0.15f;
    // Background silhouettes, deeper and darker.
    for (int i = 0; i < 4; ++i) {
        auto* b = shape("Far", {-3.0f + i * 2.2f, 3.5f - i * 1.5f, 7.0f}, ShapeType::Ellipse);
        b->size = {2.6f, 1.1f};
        b->fillColor = Color(0.1f, 0.16f, 0.2f);
    }
    // Fish near and far from the light.
    ShapeRenderer* nearFish = shape("NearFish", {1.3f, 0.0f, 0}, ShapeType::Ellipse);
    ShapeRenderer* farFish = shape("FarFish", {2.8f, -4.8f, 0}, ShapeType::Ellipse);
    // Both fish get the same size and colour, so what sets them apart is the light: they lie about
    // 1.4 and 6.0 units from it.
    for (ShapeRenderer* f : {nearFish, farFish}) {
        f->size = {0.8f, 0.35f};
        f->fillColor = Color(0.75f, 0.45f, 0.35f);
    }
    // The jellyfish: glow, bell with a bright core, trailing tentacles; a glowing prey; drifting motes.
    auto* glow = shape("Glow", jelly + Vector3(0, 0, -0.02f), ShapeType::Glow);
    glow->radius = 2.4f;
    glow->fillColor = Color(0.3f, 0.8f, 1.0f, 0.5f);
    // Adds its colour to what lies behind instead of covering it, and is left unlit because it
    // stands for light itself.
    glow->blendMode = BlendMode::Additive;
    glow->lit = false;
    // Slightly nearer to the camera than the glow, which is at -0.02, and both are in front of the
    // play plane.
    auto* bell = shape("Bell", jelly + Vector3(0, 0, -0.03f), ShapeType::Ellipse);
    bell->size = {0.8f, 0.6f};
    bell->fillColor = Color(0.55f, 0.9f, 1.0f, 0.55f);
    bell->coreColor = Color(0.95f, 1.0f, 1.0f, 0.95f);
    bell->softness = 0.3f;
    bell->blendMode = BlendMode::Additive;
    bell->lit = false;
    for (int i = 0; i < 4; ++i) {
        SceneObject* t = world.CreateObject("Tentacle", &bell->transform());
        // Placed relative to the bell, from x = -0.24 to 0.24 in steps of 0.16.
        t->transform.SetLocalPosition({-0.24f + i * 0.16f, -0.15f, 0});
        auto* ribbon = t->AddComponent<RibbonRenderer>();
        ribbon->length = 1.4f;
        ribbon->startWidth = 0.06f;
        ribbon->endWidth = 0.01f;
        ribbon->startColor = Color(0.6f, 0.9f, 1.0f, 0.8f);
        ribbon->endColor = Color(0.6f, 0.5f, 1.0f, 0.0f);
        ribbon->blendMode = BlendMode::Additive;
        ribbon->lit = false;
        ribbon->material().SetFloat("_SwimPhase", i * 0.9f);
    }
    auto* prey = shape("Prey", {-1.8f, -2.0f, 0}, ShapeType::Glow);
    prey->radius = 0.35f;
    prey->fillColor = Color(0.6f, 1.0f, 0.7f, 0.9f);
    prey->blendMode = BlendMode::Additive;
    prey->lit = false;
    SceneObject* motesObj = world.CreateObject("Motes");
    auto* motes = motesObj->AddComponent<ParticleSystem>();
    // Does not start by itself: Emit below puts in all 120 at once, and a lifetime of 100 s far
    // outlasts the single frame.
    motes->playOnAwake = false;
    motes->shapeRadius = 5.0f;
    motes->startSize = {0.04f, 0.09f};
    motes->startSpeed = {0.0f, 0.1f};
    motes->startLifetime = {100.0f, 100.0f};
    motes->startColor = Color(0.5f, 0.8f, 1.0f, 0.35f);
    motes->blendMode = BlendMode::Additive;
    motes->lit = false;
    motes->Emit(120);

    world.Step(1.0f / 60.0f);
    Image img;
    ASSERT_TRUE(rs.Capture(img));
    EXPECT_TRUE(img.WritePng(std::string(DEEPLUME_BINARY_DIR) + "/render_look.png"));

    auto px = [&](Vector3 w) {
        Vector3 s = cam->WorldToScreenPoint(w);
        // Screen y grows upward but image rows run downward, hence the subtraction. At 45 pixels a
        // unit, the jellyfish at y = 0.5 has screen y 342.5 and so row 297. Points must lie inside
        // the view.
        return PixelAt(img, static_cast<int>(s.x), static_cast<int>(640 - s.y));
    };
    auto top = PixelAt(img, 300, 20), bottom = PixelAt(img, 300, 600);
    EXPECT_LT(top[0], 20);
    EXPECT_GT(top[2], top[0]) << "blue-black water";
    EXPECT_LT(bottom[2], top[2]) << "blacker below";
    auto core = px(jelly);
    EXPECT_GT(core[1], 200);
    EXPECT_GT(core[2], 200) << "the bell glows pale cyan";
    // This point is 0.95 units from the jellyfish, beside the bell but within the glow's radius of
    // 2.4. The water point is about 4 units away, outside the glow.
    auto halo = px({-0.9f, 0.2f, 0});
    auto water = px({3.7f, 2.0f, 0});
    EXPECT_GT(halo[2], water[2] + 10) << "a soft glow around it";
    EXPECT_LT(halo[2], core[2]);
    // Compares red, the strongest channel of the fish's colour and the weakest of the glow's.
    EXPECT_GT(px({1.3f, 0.0f, 0})[0], px({2.8f, -4.8f, 0})[0] + 30)
        << "the fish near the light is lit, the far one dim";
}
