#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"

namespace engine {
class Camera;
class RenderTexture;
class Transform;
class UILabel;
class UITexture;
}  // namespace engine
class GameManager;

// The picture of a death, on the hub's object: at the moment of a kill a camera of its own takes a small
// square picture of the scene around the jellyfish (its light raised for the picture), at most one per
// death. The game-over window shows it, and the watermark camera composes a second copy with the run's
// score laid over it (a small UI of its own that only that camera draws): the copy the player shares.
class ScreenshotController : public engine::Component {
public:
    static constexpr float kCooldown = 3.0f;  // game seconds between two pictures
    static constexpr float kCameraZ = -8.0f;
    // The uploads wait this many frames each, so that the game-over window's first frames stay light.
    static constexpr int kUploadFrames = 5;
    // The watermark's parts under the watermark camera's object, where the scene does not name them.
    static constexpr const char* kWatermarkContainerPath = "WatermarkUI/WatermarkContainer";
    static constexpr const char* kWatermarkScorePath = "WatermarkUI/WatermarkScore";

    bool debug = false;
    engine::Ref<GameManager> gameManager;
    // The watermarked copy in the death-screenshot view and the plain picture on the game-over window
    // (taken from the window tree when the scene leaves them empty).
    engine::Ref<engine::UITexture> ScreenshotWidgetTexture;
    engine::Ref<engine::UITexture> ScreenshotContainer;
    // What the watermark camera sees: the picture and the score label.
    engine::Ref<engine::UITexture> WatermarkContainer;
    engine::Ref<engine::UILabel> WatermarkScore;
    engine::Ref<engine::Camera> ScreenshotCamera;
    engine::Ref<engine::Camera> WatermarkCamera;

    engine::Transform* screenshotCameraTsfm = nullptr;
    // Square RGB pictures of screenshotSize.
    engine::Image DeathScreenshotTex;
    engine::Image WatermarkedTex;
    int screenshotSize = 512;
    engine::IntRect screenshotZone;
    float deathScreenyCooldown = 0.0f;
    // Set when the controller made it; a scene may give its own.
    engine::RenderTexture* screenshotRenderTexture = nullptr;

    // The side of the picture for a screen this wide.
    static int SideForScreenWidth(int width);
    // Pictures taken since the scene started (for --state).
    int picturesTaken() const { return picturesTaken_; }
    // Whether this run's death has its picture, and its watermarked copy.
    bool deathPictureTaken() const { return deathPictureTaken_; }
    bool HasWatermark() const { return !watermarkName_.empty(); }
    // "DeeplumeScore" and the score of the watermarked copy; empty until it is composed.
    const std::string& watermarkName() const { return watermarkName_; }

    engine::Routine TakeDeathScreenshot();
    // Shows the picture on the game-over window, then has the watermarked copy composed.
    engine::Routine ApplyDeathScreenshot();
    engine::Routine ApplyWatermark();

    ScreenshotController();
    ~ScreenshotController() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ScreenshotController>& t);

private:
    void InitScreenshots();
    void TakeWidgets();
    void HandleGameOver();
    void HandleGameReset();
    int RunScore() const;

    std::unique_ptr<engine::RenderTexture> ownTexture_;
    bool subscribed_ = false;
    int picturesTaken_ = 0;
    bool deathPictureTaken_ = false;
    std::string watermarkName_;
};
