/*
 * Renders a death into a square image, shows it, and then renders it again with the score on top.
 * TakeDeathScreenshot fills DeathScreenshotTex and sets deathPictureTaken_; ApplyDeathScreenshot
 * shows that image only if the flag is set, then starts ApplyWatermark, which fills WatermarkedTex
 * and sets watermarkName_. Both renders go through the one screenshotRenderTexture, so each step
 * copies its pixels out before the next may draw. A game reset clears the flag, the name and the
 * cooldown but leaves the old pixels, which is why the flag must be tested before the image is
 * used.
 */
#include "game/Services/Screenshots/ScreenshotController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceTree.h"

namespace {
// The least light the jellyfish shows in its picture, so that a death in the dark is still seen.
constexpr float kPictureIntensity = 2.0f;
// The same floor for the light's range. The two are applied separately: a range of 5 becomes 7,
// while a range of 9 stays as it is.
constexpr float kPictureRange = 7.0f;

// A black picture with three values per pixel. The cast comes first so that the product is
// computed as size_t; a side of 512 gives 786432 values.
engine::Image SquareRgb(int side) {
    engine::Image img;
    img.width = img.height = side;
    img.channels = 3;
    img.pixels.assign(static_cast<size_t>(side) * side * 3, 0);
    return img;
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// RenderTexture, and the unique_ptr that owns one needs the complete type to delete it.
ScreenshotController::ScreenshotController() = default;
ScreenshotController::~ScreenshotController() = default;

void ScreenshotController::Reflect(engine::TypeBuilder<ScreenshotController>& t) {
    t.Field("debug", &ScreenshotController::debug);
    t.Field("gameManager", &ScreenshotController::gameManager);
    t.Field("ScreenshotWidgetTexture", &ScreenshotController::ScreenshotWidgetTexture);
    t.Field("ScreenshotContainer", &ScreenshotController::ScreenshotContainer);
    t.Field("WatermarkContainer", &ScreenshotController::WatermarkContainer);
    t.Field("WatermarkScore", &ScreenshotController::WatermarkScore);
    t.Field("ScreenshotCamera", &ScreenshotController::ScreenshotCamera);
    t.Field("WatermarkCamera", &ScreenshotController::WatermarkCamera);
    // StartRoutine finds routines by these strings, so a renamed routine must be changed here and
    // at its callers.
    t.Routine("TakeDeathScreenshot", &ScreenshotController::TakeDeathScreenshot);
    t.Routine("ApplyDeathScreenshot", &ScreenshotController::ApplyDeathScreenshot);
    t.Routine("ApplyWatermark", &ScreenshotController::ApplyWatermark);
}

// The limits belong to the larger size: 255 gives 128, 256 gives 256, 511 gives 256 and 512 gives
// 512. A width of zero still gives a usable 128.
int ScreenshotController::SideForScreenWidth(int width) {
    if (width < 256) return 128;
    if (width < 512) return 256;
    return 512;
}

void ScreenshotController::Awake() {
    if (!gameManager) gameManager = GetComponent<GameManager>();
    if (engine::Camera* cam = ScreenshotCamera.Get()) {
        // Kept off between pictures; TakeDeathScreenshot switches it on just for its own Render
        // call.
        cam->SetEnabled(false);
        screenshotCameraTsfm = &cam->transform();
    }
    TakeWidgets();
    engine::StateSnapshot::Register("ScreenshotController", this, [this] {
        const engine::ShareSheet* sheet = world().FindSystem<engine::ShareSheet>();
        return nlohmann::json{{"screenshotSize", screenshotSize},
                              {"picturesTaken", picturesTaken_},
                              {"deathPictureTaken", deathPictureTaken_},
                              {"watermark", watermarkName_},
                              {"lastSharedPicture", sheet ? sheet->lastShared().string() : std::string()},
                              {"deathScreenyCooldown", deathScreenyCooldown}};
    });
}

// Fills only the references that are still empty, so those set in the scene win. Without a
// watermark camera its two parts are not searched for, and ApplyWatermark later stops with an
// error.
void ScreenshotController::TakeWidgets() {
    // The picture's widgets live in the window tree's template, which the scene cannot point into.
    if (!ScreenshotWidgetTexture || !ScreenshotContainer)
        if (const UserInterfaceTree* tree = world().FindObjectOfType<UserInterfaceTree>(true)) {
            if (!ScreenshotWidgetTexture) ScreenshotWidgetTexture = tree->refs.ScreenshotWidgetTexture;
            if (!ScreenshotContainer) ScreenshotContainer = tree->refs.ScreenshotContainer;
        }
    engine::Camera* cam = WatermarkCamera.Get();
    if (!cam) return;
    if (!WatermarkContainer)
        if (engine::Transform* t = cam->transform().Find(kWatermarkContainerPath))
            WatermarkContainer = t->gameObject().GetComponent<engine::UITexture>();
    if (!WatermarkScore)
        if (engine::Transform* t = cam->transform().Find(kWatermarkScorePath))
            WatermarkScore = t->gameObject().GetComponent<engine::UILabel>();
}

// Zero without a hub. The label takes the score in ApplyDeathScreenshot and the picture's name
// takes it a frame later in ApplyWatermark, so curScore must keep the run's score until then.
int ScreenshotController::RunScore() const {
    const GameManager* hub = gameManager.Get();
    return hub ? hub->curScore : 0;
}

void ScreenshotController::Start() {
    InitScreenshots();
}

void ScreenshotController::InitScreenshots() {
    // The size is settled first: the blank pictures, the read zone and the controller's own
    // texture use it, and a read-back of another size is refused.
    screenshotSize = SideForScreenWidth(engine::Screen::width());
    DeathScreenshotTex = SquareRgb(screenshotSize);
    WatermarkedTex = SquareRgb(screenshotSize);
    if (engine::Camera* cam = ScreenshotCamera.Get()) {
        cam->SetAspect(1.0f);
        cam->SetEnabled(false);
    }
    if (engine::Camera* cam = WatermarkCamera.Get()) {
        // The aspect must be read before the next line overwrites it. An aspect of 1.6 gives an
        // orthographicSize of 1.6; in the other order it would come out as 1 on any screen.
        cam->orthographicSize = cam->aspect();
        cam->SetAspect(1.0f);
        cam->SetEnabled(false);
    }
    screenshotZone = {0, 0, screenshotSize, screenshotSize};
    // A texture given from outside is kept and not owned. Otherwise ownTexture_ owns the new one
    // and the raw pointer merely refers to it.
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
    // Undoes only what OnEnable did: if there was no hub then, nothing was added and there is
    // nothing to remove.
    if (!subscribed_ || !gameManager) return;
    gameManager->OnGameOver.Remove(this, &ScreenshotController::HandleGameOver);
    gameManager->OnGameReset.Remove(this, &ScreenshotController::HandleGameReset);
    subscribed_ = false;
}

void ScreenshotController::HandleGameOver() {
    GameManager* hub = gameManager.Get();
    if (hub && hub->tutorialManager && hub->tutorialManager->MustPlayIntroTutorial) return;
    // A picture taken at 40 s sets the cooldown to 43, so a game over at 42 starts no second one.
    // The routine tests the cooldown again, as it can also be started directly.
    if (engine::Time::time() > deathScreenyCooldown) StartRoutine("TakeDeathScreenshot");
}

void ScreenshotController::HandleGameReset() {
    // Without this, a death within three seconds of the last picture would get none in the new
    // run.
    deathScreenyCooldown = 0.0f;
    deathPictureTaken_ = false;
    watermarkName_.clear();
    if (engine::Camera* cam = ScreenshotCamera.Get()) cam->SetEnabled(false);
}

engine::Routine ScreenshotController::TakeDeathScreenshot() {
    GameManager* hub = gameManager.Get();
    if (!hub || hub->gameOver) co_return;
    if (engine::Time::time() <= deathScreenyCooldown) co_return;
    float started = engine::Time::realtimeSinceStartup();
    Jelly* player = hub->PlayerScript.Get();
    engine::Light* light = player ? player->pointLight.Get() : nullptr;
    // The values are saved before the light is raised, because a dead jellyfish gets exactly these
    // back.
    float intensityBefore = light ? light->intensity : 0.0f, rangeBefore = light ? light->range : 0.0f;
    if (light) {
        if (light->intensity < kPictureIntensity) light->intensity = kPictureIntensity;
        if (light->range < kPictureRange) light->range = kPictureRange;
    }
    // Set before the wait, so that a second request in the same frame is turned away. A picture
    // that then fails uses up the cooldown as well.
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
        // The pixels go into a local image first. If the read fails or has the wrong size, the
        // previous picture is untouched and deathPictureTaken_ is not set.
        if (screenshotRenderTexture->ReadPixels(read, false, screenshotZone) &&
            read.width == screenshotSize && read.height == screenshotSize) {
            DeathScreenshotTex = std::move(read);
            picturesTaken_++;
            deathPictureTaken_ = true;
        }
        cam->targetTexture = nullptr;
        cam->SetEnabled(false);
    }
    // Back to the jellyfish's own light; a dead one keeps the light its death left it (none), or its body
    // would glow again on the game-over screen.
    if (player && (light = player->pointLight.Get())) {
        // A light of 0.5 was raised to 2: a dead jellyfish returns to 0.5, a living one to
        // whatever LightIntensity() gives now, which may have changed during the wait.
        light->intensity = player->isDead ? intensityBefore : player->LightIntensity();
        light->range = player->isDead ? rangeBefore : player->LightRange();
    }
    if (debug)
        engine::Log::Info("ScreenshotController : Screenshot took " +
                          std::to_string(engine::Time::realtimeSinceStartup() - started) +
                          " seconds to process with width of " + std::to_string(screenshotSize) + ".");
}

engine::Routine ScreenshotController::ApplyDeathScreenshot() {
    // Until the copy of this death is composed, a share would send the last run's.
    watermarkName_.clear();
    // Besides spreading the work, five frames outlast the single frame TakeDeathScreenshot waits,
    // so a capture started just before has set its flag by the test below.
    for (int i = 0; i < kUploadFrames; ++i) co_await engine::NextFrame();
    // Without a picture of this run's death the last run's is still in the texture: show and share
    // nothing rather than another death.
    if (!deathPictureTaken_) {
        for (auto* widget : {ScreenshotContainer.Get(), ScreenshotWidgetTexture.Get()})
            if (widget) widget->ClearTexture();
        engine::Log::Warning("ScreenshotController: no picture was taken of this death");
        co_return;
    }
    if (engine::UITexture* shown = ScreenshotContainer.Get()) shown->SetTexture(DeathScreenshotTex);
    for (int i = 0; i < kUploadFrames; ++i) co_await engine::NextFrame();
    // The label must have its text before ApplyWatermark renders, since the score becomes part of
    // the pixels.
    if (engine::UILabel* label = WatermarkScore.Get()) label->SetText(std::to_string(RunScore()));
    StartRoutine("ApplyWatermark");
}

// Draws over the death picture in the shared render texture, so it relies on DeathScreenshotTex
// already holding its own copy.
engine::Routine ScreenshotController::ApplyWatermark() {
    co_await engine::NextFrame();
    engine::Camera* cam = WatermarkCamera.Get();
    if (!cam || !screenshotRenderTexture) {
        engine::Log::Error("ScreenshotController: no watermark camera, the death picture cannot be shared");
        co_return;
    }
    // Read before the long wait, so that the name belongs to the picture rendered here even if
    // curScore changes meanwhile.
    int score = RunScore();
    if (engine::UITexture* picture = WatermarkContainer.Get()) picture->SetTexture(DeathScreenshotTex);
    cam->SetEnabled(true);
    cam->targetTexture = screenshotRenderTexture;
    cam->Render();
    engine::Image read;
    // Read back at once, before the wait, while the texture still holds this render and no other.
    bool composed = screenshotRenderTexture->ReadPixels(read, false, screenshotZone) &&
                    read.width == screenshotSize && read.height == screenshotSize;
    for (int i = 0; i < kUploadFrames; ++i) co_await engine::NextFrame();
    if (composed) WatermarkedTex = std::move(read);
    // The camera may have gone with its scene during the wait.
    if ((cam = WatermarkCamera.Get())) {
        cam->targetTexture = nullptr;
        cam->SetEnabled(false);
    }
    if (!composed) {
        engine::Log::Error("ScreenshotController: the watermarked picture could not be read back");
        co_return;
    }
    // The name comes after the pixels are in place, because HasWatermark() reports true as soon as
    // it is not empty. A score of 120 gives "DeeplumeScore120".
    watermarkName_ = "DeeplumeScore" + std::to_string(score);
    if (engine::UITexture* view = ScreenshotWidgetTexture.Get()) view->SetTexture(WatermarkedTex);
}
