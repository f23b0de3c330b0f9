#include "game/Services/Screenshots/ScreenshotController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tutorial/TutorialManager.h"

namespace {
// The least light the jellyfish shows in its picture, so that a death in the dark is still seen.
constexpr float kPictureIntensity = 2.0f;
constexpr float kPictureRange = 7.0f;

engine::Image SquareRgb(int side) {
    engine::Image img;
    img.width = img.height = side;
    img.channels = 3;
    img.pixels.assign(static_cast<size_t>(side) * side * 3, 0);
    return img;
}
}  // namespace

ScreenshotController::ScreenshotController() = default;
ScreenshotController::~ScreenshotController() = default;

void ScreenshotController::Reflect(engine::TypeBuilder<ScreenshotController>& t) {
    t.Field("debug", &ScreenshotController::debug);
    t.Field("gameManager", &ScreenshotController::gameManager);
    t.Field("ScreenshotCamera", &ScreenshotController::ScreenshotCamera);
    t.Field("WatermarkCamera", &ScreenshotController::WatermarkCamera);
    t.Routine("TakeDeathScreenshot", &ScreenshotController::TakeDeathScreenshot);
}

int ScreenshotController::SideForScreenWidth(int width) {
    if (width < 256) return 128;
    if (width < 512) return 256;
    return 512;
}

void ScreenshotController::Awake() {
    if (!gameManager) gameManager = GetComponent<GameManager>();
    if (engine::Camera* cam = ScreenshotCamera.Get()) {
        cam->SetEnabled(false);
        screenshotCameraTsfm = &cam->transform();
    }
    engine::StateSnapshot::Register("ScreenshotController", this, [this] {
        return nlohmann::json{{"screenshotSize", screenshotSize},
                              {"picturesTaken", picturesTaken_},
                              {"deathScreenyCooldown", deathScreenyCooldown}};
    });
}

void ScreenshotController::Start() {
    InitScreenshots();
}

void ScreenshotController::InitScreenshots() {
    screenshotSize = SideForScreenWidth(engine::Screen::width());
    DeathScreenshotTex = SquareRgb(screenshotSize);
    WatermarkedTex = SquareRgb(screenshotSize);
    if (engine::Camera* cam = ScreenshotCamera.Get()) {
        cam->SetAspect(1.0f);
        cam->SetEnabled(false);
    }
    if (engine::Camera* cam = WatermarkCamera.Get()) {
        cam->orthographicSize = cam->aspect();
        cam->SetAspect(1.0f);
        cam->SetEnabled(false);
    }
    screenshotZone = {0, 0, screenshotSize, screenshotSize};
    if (!screenshotRenderTexture) {
        ownTexture_ = std::make_unique<engine::RenderTexture>(screenshotSize, screenshotSize);
        screenshotRenderTexture = ownTexture_.get();
    }
}

void ScreenshotController::OnEnable() {
    if (!gameManager) return;
    gameManager->OnGameOver.Add(this, &ScreenshotController::HandleGameOver);
    gameManager->OnGameReset.Add(this, &ScreenshotController::HandleGameReset);
    subscribed_ = true;
}

void ScreenshotController::OnDisable() {
    if (!subscribed_ || !gameManager) return;
    gameManager->OnGameOver.Remove(this, &ScreenshotController::HandleGameOver);
    gameManager->OnGameReset.Remove(this, &ScreenshotController::HandleGameReset);
    subscribed_ = false;
}

void ScreenshotController::HandleGameOver() {
    GameManager* hub = gameManager.Get();
    if (hub && hub->tutorialManager && hub->tutorialManager->MustPlayIntroTutorial) return;
    if (engine::Time::time() > deathScreenyCooldown) StartRoutine("TakeDeathScreenshot");
}

void ScreenshotController::HandleGameReset() {
    deathScreenyCooldown = 0.0f;
    if (engine::Camera* cam = ScreenshotCamera.Get()) cam->SetEnabled(false);
}

engine::Routine ScreenshotController::TakeDeathScreenshot() {
    GameManager* hub = gameManager.Get();
    if (!hub || hub->gameOver) co_return;
    if (engine::Time::time() <= deathScreenyCooldown) co_return;
    float started = engine::Time::realtimeSinceStartup();
    Jelly* player = hub->PlayerScript.Get();
    engine::Light* light = player ? player->pointLight.Get() : nullptr;
    float intensityBefore = light ? light->intensity : 0.0f, rangeBefore = light ? light->range : 0.0f;
    if (light) {
        if (light->intensity < kPictureIntensity) light->intensity = kPictureIntensity;
        if (light->range < kPictureRange) light->range = kPictureRange;
    }
    deathScreenyCooldown = engine::Time::time() + kCooldown;

    // The picture is of the frame the death happened in, once it has been played out.
    co_await engine::NextFrame();

    engine::Camera* cam = ScreenshotCamera.Get();
    if (cam && screenshotRenderTexture && hub->Player) {
        engine::Vector3 at = hub->Player->transform.Position();
        cam->transform().SetLocalPosition({at.x, at.y, kCameraZ});
        cam->SetEnabled(true);
        cam->targetTexture = screenshotRenderTexture;
        cam->Render();
        engine::Image read;
        if (screenshotRenderTexture->ReadPixels(read, false, screenshotZone) &&
            read.width == screenshotSize && read.height == screenshotSize) {
            DeathScreenshotTex = std::move(read);
            picturesTaken_++;
        }
        cam->targetTexture = nullptr;
        cam->SetEnabled(false);
    }
    // Back to the jellyfish's own light; a dead one keeps the light its death left it (none), or its body
    // would glow again on the game-over screen.
    if (player && (light = player->pointLight.Get())) {
        light->intensity = player->isDead ? intensityBefore : player->LightIntensity();
        light->range = player->isDead ? rangeBefore : player->LightRange();
    }
    if (debug)
        engine::Log::Info("ScreenshotController : Screenshot took " +
                          std::to_string(engine::Time::realtimeSinceStartup() - started) +
                          " seconds to process with width of " + std::to_string(screenshotSize) + ".");
}
