#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Rigidbody2D;
class SceneObject;
}  // namespace engine
class GameManager;

// The follow camera, on the game scene's main camera. It follows the player in the XY plane with a
// look-ahead in the direction the jellyfish faces, smoothing each axis on its own, and stands at the
// distance from the play plane at which a fixed width of the world fills the screen. It also owns the
// rotation shakes, the slow zoom, the reset and the jump to the origin of a teleport.
class GameCamera : public engine::Component {
public:
    // --- scene ---
    float startFollowDelay = 0.0f;
    // Followed in place of the player when set.
    engine::Ref<engine::SceneObject> otherTargetTransform;
    float xSmooth = 0.1f;
    float ySmooth = 0.1f;
    float xFactor = 1.0f;
    float yFactor = 1.0f;
    // Dead zone (low, high) of the look-ahead on both axes; scaled by xFactor when created.
    engine::Vector2 xLockedRange{-0.5f, 0.5f};

    // --- state ---
    float startFollowTime = 0.0f;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> cameraTarget;  // the followed object: its transform is followed
    engine::Ref<engine::Rigidbody2D> playerRigidbody2D;
    float zPos = -10.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    engine::Vector3 targetPosition;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Vector2 velocity;
    bool teleporting = false;
    bool playerVelX = false;
    bool playerVelY = false;
    float xVel = 0.0f;
    float yVel = 0.0f;
    engine::Tween rotationTween;
    engine::Tween zoomTween;

    // --- operations ---
    void ShakeCamera();
    void BumpCamera();
    void VibrateCamera();
    void Shockwave();
    // The amount is not used: every zone zooms by the same factor.
    void ZoomOut(float amount);
    void ZoomIn(float amount);
    void ResetCamera();
    // Jumps to the origin and holds still for one frame while the teleported chunk fades in.
    void TeleportCamera();
    void UpdateTrackingSpeed(float value);

    // The world width that must fill a screen of this aspect (width over height).
    static float WorldWidthForAspect(float aspect);
    // The z of a perspective camera at which the plane z = 0 shows `width` across.
    static float DistanceForWidth(float width, float aspect, float verticalFovDegrees);

    static void Reflect(engine::TypeBuilder<GameCamera>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void ChooseTarget();
    // A restart request: a teleport cut short must not leave following suspended.
    void ClearTeleporting();
    engine::Routine VelocityCheck();
    engine::Routine TeleportRoutine();
    void StartShake(float duration, float strength, int vibrato, float randomness);
    void EndShake();
    void EndZoom();

    engine::Tween trackingTween_;
    // The normal vertical smoothing, towards which each enabling eases ySmooth back.
    float restingYSmooth_ = 0.1f;
    bool subscribed_ = false;
};
