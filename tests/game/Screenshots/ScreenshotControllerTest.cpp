/*
 * Checks when the controller takes a picture of a death and what that picture holds. Requests come
 * either from starting the routine by name or through the hub's game over event, and picturesTaken
 * tells whether one was honoured. The cooldown, the reset event, the hub's gameOver flag and the
 * tutorial's flag decide which requests count. The scene is rendered offscreen, so pixels can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tests/support/Sandbox.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The hub with its screenshot controller and camera, and a bright red "player" away from the origin.
class ScreenshotTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent({"database", "services"});
        AchievementsIds::Load();
        world = std::make_unique<World>();
        world->System<RenderSystem>().CreateOffscreenTarget(300, 600);  // narrower than 512: a side of 256
        SceneObject* cam = world->CreateObject("Screenshot Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::black();
        SceneObject* player = world->CreateObject("Player");
        player->transform.SetPosition({5, 5, 0});
        auto* body = player->AddComponent<ShapeRenderer>();
        body->shape = ShapeType::Circle;
        body->radius = 0.5f;
        // Unlit, so the fill colour reaches the picture unchanged and can be compared as exactly
        // 255, 0, 0.
        body->lit = false;
        body->fillColor = Color::red();

        SceneObject* o = world->CreateObject("Manager");
        o->tag = "GameManager";
        // Kept inactive until the player and the camera are assigned, so the components start with
        // both in place.
        o->SetActive(false);
        tutorial = o->AddComponent<TutorialManager>();
        o->AddComponent<UserInterfaceController>();
        hub = o->AddComponent<GameManager>();
        hub->Player = player;
        shots = o->AddComponent<ScreenshotController>();
        shots->ScreenshotCamera = camera;
        o->SetActive(true);
        world->Step(kFrame);
    }
    void TearDown() override { world.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // The routine gets one frame to take the picture before the count is read.
    void Request() {
        shots->StartRoutine("TakeDeathScreenshot");
        Frames(1);
    }

    std::unique_ptr<World> world;
    GameManager* hub = nullptr;
    TutorialManager* tutorial = nullptr;
    ScreenshotController* shots = nullptr;
};

}  // namespace

TEST(ScreenshotSide, FollowsTheScreenWidth) {
    // Widths at and just under the limits: 255 still gives 128, 256 to 511 give 256, and from 512
    // on the side stays at 512.
    const std::pair<int, int> cases[] = {{255, 128}, {256, 256}, {511, 256}, {512, 512}, {1080, 512}};
    for (auto [width, side] : cases)
        EXPECT_EQ(ScreenshotController::SideForScreenWidth(width), side) << width;
}

TEST_F(ScreenshotTest, APictureIsASquareOfTheSceneAroundThePlayer) {
    EXPECT_EQ(shots->screenshotSize, 256);
    Request();
    ASSERT_EQ(shots->picturesTaken(), 1);
    const Image& p = shots->DeathScreenshotTex;
    ASSERT_EQ(p.width, 256);
    ASSERT_EQ(p.height, 256);
    ASSERT_EQ(p.channels, 3);
    const uint8_t* centre = p.Pixel(128, 128);
    EXPECT_EQ((std::array<int, 3>{centre[0], centre[1], centre[2]}), (std::array<int, 3>{255, 0, 0}))
        << "the camera went to the player";
    // The circle's radius of 0.5 is small against the camera's size of 1, so a corner shows the
    // black background.
    const uint8_t* corner = p.Pixel(4, 4);
    EXPECT_EQ(corner[0], 0);
    EXPECT_FALSE(shots->ScreenshotCamera->enabled()) << "the camera only works for the picture";
}

TEST_F(ScreenshotTest, OnePicturePerDeathAndAResetAllowsTheNext) {
    Request();
    Request();  // the killer's request and the game over's, in the same death
    EXPECT_EQ(shots->picturesTaken(), 1);
    // The division is cut to whole frames; the two extra ones make sure the cooldown has run out.
    Frames(static_cast<int>(ScreenshotController::kCooldown / kFrame) + 2);
    Request();
    EXPECT_EQ(shots->picturesTaken(), 2) << "a death after the cooldown";
    Request();
    EXPECT_EQ(shots->picturesTaken(), 2);
    // Raised while the cooldown from the second picture still runs, so the third one shows that a
    // reset ends it.
    hub->OnGameReset.Raise();
    Request();
    EXPECT_EQ(shots->picturesTaken(), 3) << "after a reset at once";
    hub->gameOver = true;
    // Without this reset the cooldown alone could refuse the request, and the gameOver flag would
    // not be tested.
    hub->OnGameReset.Raise();
    Request();
    EXPECT_EQ(shots->picturesTaken(), 3) << "nothing once the game is over";
}

TEST_F(ScreenshotTest, TheGameOverTakesOneUnlessTheIntroTutorialMustBePlayed) {
    tutorial->MustPlayIntroTutorial = true;
    hub->OnGameOver.Raise();
    Frames(1);
    EXPECT_EQ(shots->picturesTaken(), 0);
    // The refused game over started no cooldown, so the next one gets its picture at once.
    tutorial->MustPlayIntroTutorial = false;
    hub->OnGameOver.Raise();
    Frames(1);
    EXPECT_EQ(shots->picturesTaken(), 1);
}
