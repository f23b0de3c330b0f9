/*
 * Checks the follow camera's distance, following, look-ahead, shakes, zoom, reset and teleport in
 * a bare world with no other game objects than an optional target. MakeCamera wakes a camera with
 * its settings in place, MakeTarget gives it something to follow, and Run steps the world while a
 * callback samples the camera after each frame. Expected values are taken relative to zPos or to
 * the rotation at rest, both of which the tests read from the camera itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/InGame/Camera/GameCamera.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFov = 60.0f;

class GameCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        world = std::make_unique<World>();
    }
    void TearDown() override { world.reset(); }

    // The main camera as the game scene has it: a perspective camera at (0, 0, -10) with the follow
    // camera beside it. Built inactive so that the fields are set before it wakes, as a scene does.
    GameCamera* MakeCamera(float aspect, SceneObject* target = nullptr, float followDelay = 0.0f) {
        // Without a target the camera stays where it was placed, which lets the shake, zoom and
        // reset tests watch one effect at a time. The default delay of 0 lets following begin at
        // once.
        SceneObject* o = world->CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->SetActive(false);
        o->transform.SetPosition({0.0f, 0.0f, -10.0f});
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = kFov;
        cam->SetAspect(aspect);
        auto* gc = o->AddComponent<GameCamera>();
        gc->otherTargetTransform = target;
        gc->startFollowDelay = followDelay;
        o->SetActive(true);
        return gc;
    }
    // A swimming jellyfish: facing `up`, moving at `velocity` on a body that nothing else pushes.
    SceneObject* MakeTarget(Vector3 position, Vector3 up = Vector3::up(), Vector2 velocity = {}) {
        SceneObject* o = world->CreateObject("Player");
        o->transform.SetPosition(position);
        o->transform.SetUp(up);
        auto* body = o->AddComponent<Rigidbody2D>();
        // A kinematic body keeps the velocity it is given, so the target's speed stays at the
        // value of the test case for the whole run.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetGravityScale(0.0f);
        body->SetVelocity(velocity);
        return o;
    }
    void Run(float seconds, const std::function<void()>& eachFrame = {}) {
        // Rounds up, so at least the requested time passes. Run(kFrame) is exactly one frame. The
        // callback comes after the step and therefore sees the finished frame.
        int frames = static_cast<int>(std::ceil(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            world->Step(kFrame);
            if (eachFrame) eachFrame();
        }
    }
    // World width that the camera shows on the play plane z = 0, through the camera's own projection.
    float VisibleWidthAtPlane() const {
        // The camera looks along positive z from a negative position, so the distance to the plane
        // is its z negated: at z = -10 it is 10. The width is the difference between the right and
        // left edges of the view at that depth.
        float d = -cam->transform().Position().z;
        return cam->ViewportToWorldPoint({1.0f, 0.5f, d}).x - cam->ViewportToWorldPoint({0.0f, 0.5f, d}).x;
    }

    std::unique_ptr<World> world;
    Camera* cam = nullptr;
};

// --- the width rule ---

TEST_F(GameCameraTest, ScreenShowsTheWidthOfItsAspectBand) {
    struct Case {
        float aspect;
        float width;
    };
    const Case cases[] = {
        {0.75f, 9.3f},   {0.65f, 9.3f},                   // 3:4 and the lower edge of the widest band
        {0.649f, 8.5f},  {0.63f, 8.5f},                   //
        {0.62f, 8.0f},   {0.5625f, 8.0f}, {0.55f, 8.0f},  // 9:16 lies in the 0.55..0.62 band, both ends in
        {0.549f, 7.75f}, {0.46f, 7.75f},                  // 9:19.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("aspect " + std::to_string(c.aspect));
        // A new world for each aspect keeps a single object tagged as the main camera.
        world = std::make_unique<World>();
        GameCamera* gc = MakeCamera(c.aspect);
        EXPECT_NEAR(VisibleWidthAtPlane(), c.width, 1e-3f);
        // Placed 14 units below where the scene put it, at the distance of the rule.
        Vector3 p = gc->transform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.y, -14.0f);
        EXPECT_FLOAT_EQ(p.z, gc->zPos);
        EXPECT_LT(gc->zPos, 0.0f);
    }
}

// --- following ---

TEST_F(GameCameraTest, FollowsAStillTargetWithoutPassingIt) {
    SceneObject* target = MakeTarget({3.0f, 4.0f, 0.0f});
    GameCamera* gc = MakeCamera(0.5625f, target);
    Vector3 last = gc->transform().LocalPosition();
    // The camera starts at (0, -14) and has to close 3 units in x and 18 in y. Each frame is
    // compared with the one before, so both a step back and an overshoot fail, with 1e-5 left for
    // float rounding.
    Run(3.0f, [&] {
        Vector3 p = gc->transform().LocalPosition();
        EXPECT_GE(p.x, last.x - 1e-5f);
        EXPECT_LE(p.x, 3.0f + 1e-5f);
        EXPECT_GE(p.y, last.y - 1e-5f);
        EXPECT_LE(p.y, 4.0f + 1e-5f);
        EXPECT_FLOAT_EQ(p.z, gc->zPos);
        last = p;
    });
    EXPECT_NEAR(last.x, 3.0f, 1e-3f);
    EXPECT_NEAR(last.y, 4.0f, 1e-3f);
}

TEST_F(GameCameraTest, WaitsForTheStartDelayBeforeFollowing) {
    SceneObject* target = MakeTarget({3.0f, 4.0f, 0.0f});
    GameCamera* gc = MakeCamera(0.5625f, target, 1.0f);
    Vector3 start = gc->transform().LocalPosition();
    // 0.9 s lies inside the delay of 1 s, so the position must be exactly unchanged. The next run
    // ends at about 1.4 s, which leaves some 0.4 s of following.
    Run(0.9f);
    EXPECT_EQ(gc->transform().LocalPosition(), start);
    Run(0.5f);
    EXPECT_GT(gc->transform().LocalPosition().x, start.x);
}

TEST_F(GameCameraTest, LooksAheadOnlyWhenSwimmingTheWayItFaces) {
    // Normalized, this is about (0.301, 0.954). The last case expects no offset in x and the full
    // 0.954 in y, so the dead zone works on each axis separately and a passing part is not rounded
    // up to 1.
    const Vector3 upRight = Vector3(0.3f, 0.95f, 0.0f).Normalized();
    struct Case {
        const char* what;
        Vector3 up;
        Vector2 velocity;
        float xOffset;
        float yOffset;
    };
    const Case cases[] = {
        {"facing right, drifting slowly", Vector3::right(), {0.8f, 0.0f}, 0.0f, 0.0f},
        {"facing right, swimming right", Vector3::right(), {3.0f, 0.0f}, 1.0f, 0.0f},
        {"facing left, swimming left", Vector3::left(), {-3.0f, 0.0f}, -1.0f, 0.0f},
        {"facing up, rising", Vector3::up(), {0.0f, 3.0f}, 0.0f, 1.0f},
        {"facing up, sinking", Vector3::up(), {0.0f, -3.0f}, 0.0f, 0.0f},
        {"facing down, sinking", Vector3::down(), {0.0f, -3.0f}, 0.0f, -1.0f},
        {"facing mostly up, the sideways part inside the dead zone", upRight, {3.0f, 3.0f}, 0.0f, upRight.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        // The target starts at the point where the camera is placed, so no initial distance has to
        // be made up and what remains after 2 s comes from the look-ahead and the lag.
        SceneObject* target = MakeTarget({0.0f, -14.0f, 0.0f}, c.up, c.velocity);
        GameCamera* gc = MakeCamera(0.5625f, target);
        Run(2.0f);
        EXPECT_NEAR(gc->xOffset, c.xOffset, 1e-4f);
        EXPECT_NEAR(gc->yOffset, c.yOffset, 1e-4f);
        // The camera leads the jellyfish by the look-ahead, less the lag of the smoothing.
        Vector3 cp = gc->transform().LocalPosition(), tp = target->transform.LocalPosition();
        // Multiplying by the offset makes a lead positive in either direction: swimming left, a
        // camera 0.5 further left gives -0.5 times -1, which is 0.5. Without look-ahead the
        // product with the velocity must not be positive, meaning that the camera is not in front
        // of the movement.
        if (c.xOffset != 0.0f)
            EXPECT_GT((cp.x - tp.x) * c.xOffset, 0.4f);
        else
            EXPECT_LE((cp.x - tp.x) * c.velocity.x, 1e-3f);  // trails or sits on it, never leads
        if (c.yOffset != 0.0f)
            EXPECT_GT((cp.y - tp.y) * c.yOffset, 0.3f);
        else
            EXPECT_LE((cp.y - tp.y) * c.velocity.y, 1e-3f);
    }
}

TEST_F(GameCameraTest, VerticalFollowingLoosensAtEachEnablingAndSettles) {
    GameCamera* gc = MakeCamera(0.5625f);
    // After a single frame the easing has hardly begun, so the value is still close to 0.2, twice
    // the normal 0.1.
    Run(kFrame);
    EXPECT_NEAR(gc->ySmooth, 0.2f, 1e-3f);
    Run(6.2f);
    EXPECT_NEAR(gc->ySmooth, 0.1f, 1e-6f);
    // Disabled half-way through the easing: the next enabling still eases from twice the normal value.
    gc->SetEnabled(false);
    gc->SetEnabled(true);
    // This easing is interrupted shortly before its end. If the camera took the partly eased value
    // as its new normal one, the last run would settle beside 0.1.
    Run(5.9f);
    gc->SetEnabled(false);
    gc->SetEnabled(true);
    Run(6.2f);
    EXPECT_NEAR(gc->ySmooth, 0.1f, 1e-6f);
}

// --- reset and teleport ---

TEST_F(GameCameraTest, ResetEndsShakeAndZoomAndPlacesTheCamera) {
    GameCamera* gc = MakeCamera(0.5625f);
    const Quaternion resting = gc->transform().LocalRotation();
    gc->ZoomOut(3.0f);
    gc->Shockwave();
    Run(0.2f);
    // Makes sure that a shake is really under way, since otherwise the return to rest below would
    // prove nothing.
    ASSERT_GT(Quaternion::Angle(gc->transform().LocalRotation(), resting), 0.0f);
    gc->SendMessage("ResetCamera");
    Vector3 p = gc->transform().LocalPosition();
    EXPECT_EQ(p, Vector3(0.0f, -8.0f, gc->zPos));
    EXPECT_EQ(gc->transform().LocalRotation(), resting);
    // A zoom or shake that outlived the reset would show within these 6 s. Without a target
    // nothing else moves the camera.
    Run(6.0f);
    EXPECT_EQ(gc->transform().LocalPosition(), Vector3(0.0f, -8.0f, gc->zPos));
    EXPECT_EQ(gc->transform().LocalRotation(), resting);
}

TEST_F(GameCameraTest, TeleportJumpsToTheOriginAndHoldsForOneFrame) {
    SceneObject* target = MakeTarget({5.0f, 5.0f, 0.0f});
    GameCamera* gc = MakeCamera(0.5625f, target);
    Run(2.0f);
    // The teleport comes half a second after this zoom is started, and the distance check at the
    // end shows that the zoom does not go on afterwards.
    gc->ZoomOut(0.0f);
    Run(0.5f);
    gc->TeleportCamera();
    EXPECT_TRUE(gc->teleporting);
    EXPECT_EQ(gc->transform().LocalPosition(), Vector3(0.0f, 0.0f, gc->zPos));
    // Two frames hold at least one fixed step: the first frame's is skipped, following resumes after.
    world->Step(kFrame);
    EXPECT_FALSE(gc->teleporting);
    EXPECT_EQ(gc->transform().LocalPosition(), Vector3(0.0f, 0.0f, gc->zPos));
    Run(1.0f);
    Vector3 p = gc->transform().LocalPosition();
    EXPECT_GT(p.x, 1.0f);
    EXPECT_GT(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, gc->zPos);  // the zoom was ended by the teleport
}

// --- shakes and zoom ---

TEST_F(GameCameraTest, ShakesPeakAtTheirStrengthAndFadeBackToRest) {
    struct Case {
        const char* message;
        float duration;
        float strength;
    };
    const Case cases[] = {
        {"ShakeCamera", 0.3f, 2.0f},
        {"BumpCamera", 0.3f, 0.75f},
        {"VibrateCamera", 0.7f, 1.0f},
        {"Shockwave", 0.5f, 4.0f},
    };
    GameCamera* gc = MakeCamera(0.5625f);
    const Quaternion resting = gc->transform().LocalRotation();
    // One camera serves all cases, so each shake has to return exactly to rest or the next one
    // would start tilted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(gc->SendMessage(c.message));
        float peak = 0.0f, lastQuarter = 0.0f, t = 0.0f;
        Run(c.duration + 0.1f, [&] {
            t += kFrame;
            float a = Quaternion::Angle(gc->transform().LocalRotation(), resting);
            peak = std::max(peak, a);
            // Samples the last fifth of the duration, for Shockwave from 0.4 s to 0.5 s. The
            // largest angle there must be below half the peak, which tells a fading shake from one
            // that is cut off.
            if (t > c.duration * 0.8f && t <= c.duration) lastQuarter = std::max(lastQuarter, a);
        });
        // The bounds scale with the strength: a Shockwave of 4 must peak between 3.2 and 4.2
        // degrees.
        EXPECT_GT(peak, 0.8f * c.strength);
        EXPECT_LT(peak, 1.05f * c.strength);
        EXPECT_LT(lastQuarter, 0.5f * peak);
        EXPECT_EQ(gc->transform().LocalRotation(), resting);
    }
}

TEST_F(GameCameraTest, ASecondShakeRestartsFromRest) {
    GameCamera* gc = MakeCamera(0.5625f);
    const Quaternion resting = gc->transform().LocalRotation();
    gc->Shockwave();
    // Half of the Shockwave's 0.5 s, so its tilt is still above one degree when the second shake
    // replaces it.
    Run(0.25f);
    ASSERT_GT(Quaternion::Angle(gc->transform().LocalRotation(), resting), 1.0f);
    gc->ShakeCamera();
    EXPECT_EQ(gc->transform().LocalRotation(), resting);
    float peak = 0.0f;
    Run(0.4f, [&] { peak = std::max(peak, Quaternion::Angle(gc->transform().LocalRotation(), resting)); });
    EXPECT_LT(peak, 2.1f);  // the new shake's strength, not added to what was left of the old one
    EXPECT_EQ(gc->transform().LocalRotation(), resting);
}

TEST_F(GameCameraTest, ZoomOutTwiceStillEndsAtTheSameDistance) {
    GameCamera* gc = MakeCamera(0.5625f);
    const float z = gc->zPos;
    gc->ZoomOut(1.0f);
    Run(2.0f);
    // The second request arrives at a camera that has already begun to move out. If it multiplied
    // the current distance instead of the resting one, two full zooms would end at 1.21 times zPos
    // and not at 1.1.
    gc->SendMessage("ZoomOut", 2.0f);
    Run(5.5f);
    EXPECT_NEAR(gc->transform().LocalPosition().z, 1.1f * z, 1e-4f);
    gc->ZoomIn(1.0f);
    Run(5.5f);
    EXPECT_NEAR(gc->transform().LocalPosition().z, z, 1e-4f);
}

}  // namespace
