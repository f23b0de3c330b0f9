/*
 * Checks the camera's conversions between world, viewport and screen, and how the main camera and
 * the aspect ratio are chosen. Where pixels or aspect matter, the world's render system first gets
 * an offscreen target of 720 x 1280, then a camera is added and its results are compared with
 * values worked out from the geometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
// A portrait 720 x 1280 screen; the follow camera puts the play plane where `width` units fill it.
Camera* FollowCamera(World& w, float width, float fov) {
    SceneObject* o = w.CreateObject("Cam");
    o->tag = "MainCamera";
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    // A width of 8 means a height of 8 / 720 * 1280 = 14.22. Half of that over the tangent of half
    // the field of view is the distance, 12.32 at 60 degrees; the minus sign puts the camera in
    // front of the plane z = 0.
    float z = -(width / 720.0f * 1280.0f) / (2.0f * std::tan(fov * Mathf::Deg2Rad / 2.0f));
    o->transform.SetPosition({0, 0, z});
    return c;
}
}  // namespace

TEST(Camera, FollowDistanceShowsTheChosenWidthOfThePlayPlane) {
    World w;
    w.System<RenderSystem>().CreateOffscreenTarget(720, 1280);
    for (float fov : {30.0f, 60.0f}) {
        Camera* c = FollowCamera(w, 8.0f, fov);
        // Half the width of 8 is 4, so these points land on the screen's edges at either field of
        // view.
        EXPECT_NEAR(c->WorldToViewportPoint({4, 0, 0}).x, 1.0f, 1e-4f) << fov;
        EXPECT_NEAR(c->WorldToViewportPoint({-4, 0, 0}).x, 0.0f, 1e-4f);
        EXPECT_NEAR(c->WorldToScreenPoint({0, 0, 0}).y, 640.0f, 1e-3f);
        EXPECT_GT(c->WorldToScreenPoint({0, 1, 0}).y, 640.0f) << "screen y grows upward";
        // Deeper objects look smaller and move less: parallax.
        EXPECT_LT(c->WorldToViewportPoint({4, 0, 5}).x, 1.0f);
        // Removed at once, so that the next round has a single camera tagged MainCamera.
        w.DestroyImmediate(&c->gameObject());
    }
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 camPos;
        float rollDegrees;
        Vector3 world;
    };
    const Case cases[] = {
        {false, {0, 0, -10}, 0, {1.5f, -2.0f, 0}},
        {false, {3, -7, -12}, 0, {5.0f, -4.0f, 4}},
        {false, {0, 0, -10}, 15, {1.0f, 2.0f, 0}},
        {true, {2, 2, -5}, 0, {-1.0f, 3.0f, 2}},
    };
    for (const Case& c : cases) {
        World w;
        w.System<RenderSystem>().CreateOffscreenTarget(720, 1280);
        SceneObject* o = w.CreateObject("Cam");
        auto* cam = o->AddComponent<Camera>();
        cam->orthographic = c.ortho;
        o->transform.SetPosition(c.camPos);
        o->transform.SetEulerAngles({0, 0, c.rollDegrees});
        Vector3 s = cam->WorldToScreenPoint(c.world);
        // s carries the depth in z, which picks one point out of the many that share a pixel.
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
        EXPECT_NEAR(s.z, c.world.z - c.camPos.z, 1e-3f * (c.rollDegrees == 0))
            << "depth in front of the camera";
    }
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    World w;
    // The untagged camera comes first and stays enabled: main() must go by the tag and give null
    // rather than fall back to it.
    SceneObject* a = w.CreateObject("Other");
    a->AddComponent<Camera>();
    SceneObject* b = w.CreateObject("Main");
    b->tag = "MainCamera";
    auto* main = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, AspectFollowsTheTargetUnlessSet) {
    World w;
    auto& rs = w.System<RenderSystem>();
    rs.CreateOffscreenTarget(720, 1280);
    SceneObject* o = w.CreateObject("Cam");
    auto* cam = o->AddComponent<Camera>();
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-5f);
    EXPECT_EQ(Screen::width(), 720);
    cam->SetAspect(1.0f);
    EXPECT_EQ(cam->aspect(), 1.0f);
    cam->ResetAspect();
    // Half the width gives 360 / 1280 = 0.28125. Without the reset above, the aspect of 1 would
    // still hold.
    cam->rect = Rect(0, 0, 0.5f, 1);
    EXPECT_NEAR(cam->aspect(), 0.28125f, 1e-5f);
    EXPECT_EQ(cam->pixelRect(), (IntRect{0, 0, 360, 1280}));
}
