#pragma once
#include <memory>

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
}  // namespace engine
class GameManager;

// The picture of a death, on the hub's object: at the moment of a kill a camera of its own takes a small
// square picture of the scene around the jellyfish (its light raised for the picture), at most one per
// death. The game-over screen shows it and shares it.
class ScreenshotController : public engine::Component {
public:
    static constexpr float kCooldown = 3.0f;  // game seconds between two pictures
    static constexpr float kCameraZ = -8.0f;

    bool debug = false;
    engine::Ref<GameManager> gameManager;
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

    engine::Routine TakeDeathScreenshot();

    ScreenshotController();
    ~ScreenshotController() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ScreenshotController>& t);

private:
    void InitScreenshots();
    void HandleGameOver();
    void HandleGameReset();

    std::unique_ptr<engine::RenderTexture> ownTexture_;
    bool subscribed_ = false;
    int picturesTaken_ = 0;
};
