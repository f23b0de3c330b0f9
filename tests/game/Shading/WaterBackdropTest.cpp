/*
 * Moves a camera across large distances and checks, one world step after each jump, that the
 * silhouettes and the mote object have been brought back around it. The same scene serves all
 * stops, so each jump starts from the placement the previous one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/Shading/WaterBackdrop.h"
#include "game/Shading/WaterMotes.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The backdrop must never run out of silhouettes or specks, however far the camera travels.
TEST(WaterBackdropTest, SilhouettesAndMotesStayAroundATravellingCamera) {
    Random::InitState(3);
    World world;
    SceneObject* camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform.SetPosition({0.0f, 0.0f, -12.0f});
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetAspect(0.5625f);

    SceneObject* water = world.CreateObject("Water");
    // Kept inactive until the layer fields and the motes child are in place, so activation sees
    // the finished setup.
    water->SetActive(false);
    auto* backdrop = water->AddComponent<WaterBackdrop>();
    backdrop->layerDepths = {30.0f, 10.0f};
    backdrop->silhouettesPerLayer = 4;
    SceneObject* motesObject = world.CreateObject("Motes", &water->transform);
    motesObject->transform.SetPosition({0.0f, 0.0f, 5.0f});
    auto* motes = motesObject->AddComponent<WaterMotes>();
    water->SetActive(true);
    world.Step(kFrame);

    std::vector<ShapeRenderer*> shapes;
    water->GetComponentsInChildren(shapes);
    // Two layers of four silhouettes. Without this check an empty list would let the loops below
    // pass.
    ASSERT_EQ(shapes.size(), 8u);

    // A long journey in a diagonal, then a jump back past the start.
    const Vector3 stops[] = {
        {40.0f, -25.0f, -12.0f}, {1000.0f, 730.0f, -12.0f}, {-3000.0f, -2000.0f, -12.0f}};
    for (Vector3 stop : stops) {
        camObject->transform.SetPosition(stop);
        world.Step(kFrame);
        for (ShapeRenderer* s : shapes) {
            Vector3 p = s->transform().Position();
            // The tile is measured at the shape's own distance from the camera; half of it is the
            // furthest a shape may lie to either side. The extra 1e-3 covers rounding, as floats
            // near 3000 are about 0.00024 apart.
            Vector2 tile =
                WaterMotes::TileSize(p.z - stop.z, cam->fieldOfView, cam->aspect(), backdrop->viewMargin);
            EXPECT_LE(std::fabs(p.x - stop.x), tile.x * 0.5f + 1e-3f);
            EXPECT_LE(std::fabs(p.y - stop.y), tile.y * 0.5f + 1e-3f);
        }
        Vector3 m = motes->transform().Position();
        EXPECT_FLOAT_EQ(m.x, stop.x);
        EXPECT_FLOAT_EQ(m.y, stop.y);
        EXPECT_FLOAT_EQ(m.z, 5.0f);
    }
}

}  // namespace
