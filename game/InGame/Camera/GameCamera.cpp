/*
 * Moves the camera smoothly after a target, shifted toward where the target faces, with shakes,
 * zooms and teleports running beside that. Awake fits the camera's depth to the screen's aspect
 * and holds following back until Start sets the moment it may begin. VelocityCheck samples the
 * target's speed at intervals and leaves flags that FixedUpdate reads to decide on the look-ahead.
 * `zPos` is the resting depth that zooms, resets and teleports work from, and `teleporting`
 * suspends following.
 */
#include "game/InGame/Camera/GameCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"
#include "game/InGame/GameManager.h"

namespace {
constexpr const char* kGameManagerTag = "GameManager";
constexpr const char* kVelocityCheck = "VelocityCheck";
constexpr const char* kTeleport = "TeleportCamera";

// The camera starts below the egg and rises to it once following begins.
constexpr float kStartDrop = 14.0f;
constexpr float kResetY = -8.0f;
constexpr float kVelocityCheckInterval = 0.2f;
// Slower than this (units per second) the jellyfish drifts: no look-ahead.
constexpr float kLookAheadSpeed = 1.0f;
constexpr float kTrackingEaseSeconds = 6.0f;
constexpr float kZoomFactor = 1.1f;
constexpr float kZoomSeconds = 5.0f;

struct ShakeSettings {
    float duration;
    float strength;  // degrees, on all three axes
    int vibrato;
    float randomness;  // degrees
};
constexpr ShakeSettings kShake{0.3f, 2.0f, 2, 30.0f};
constexpr ShakeSettings kBump{0.3f, 0.75f, 1, 30.0f};
constexpr ShakeSettings kVibrate{0.7f, 1.0f, 0, 30.0f};
constexpr ShakeSettings kShockwave{0.5f, 4.0f, 3, 40.0f};
}  // namespace

void GameCamera::Reflect(engine::TypeBuilder<GameCamera>& t) {
    t.Field("startFollowDelay", &GameCamera::startFollowDelay);
    t.Field("otherTargetTransform", &GameCamera::otherTargetTransform);
    t.Field("xSmooth", &GameCamera::xSmooth);
    t.Field("ySmooth", &GameCamera::ySmooth);
    t.Field("xFactor", &GameCamera::xFactor);
    t.Field("yFactor", &GameCamera::yFactor);
    t.Field("xLockedRange", &GameCamera::xLockedRange);
    t.Message("ShakeCamera", &GameCamera::ShakeCamera);
    t.Message("BumpCamera", &GameCamera::BumpCamera);
    t.Message("VibrateCamera", &GameCamera::VibrateCamera);
    t.Message("Shockwave", &GameCamera::Shockwave);
    t.Message("ZoomOut", &GameCamera::ZoomOut);
    t.Message("ZoomIn", &GameCamera::ZoomIn);
    t.Message("ResetCamera", &GameCamera::ResetCamera);
    t.Message("TeleportCamera", &GameCamera::TeleportCamera);
    t.Message("UpdateTrackingSpeed", &GameCamera::UpdateTrackingSpeed);
    t.Routine(kVelocityCheck, &GameCamera::VelocityCheck);
}

// --- the width rule ---

float GameCamera::WorldWidthForAspect(float aspect) {
    // The order of the tests matters: the last two see just 0.55 up to 0.65. An aspect of 0.75
    // gives 9.3, 0.5 gives 7.75, and 0.5625 falls through to 8.0.
    if (aspect >= 0.65f) return 9.3f;
    if (aspect < 0.55f) return 7.75f;
    if (aspect > 0.62f) return 8.5f;
    return 8.0f;
}

float GameCamera::DistanceForWidth(float width, float aspect, float verticalFovDegrees) {
    // Half the visible height divided by the tangent of half the field of view is the distance; it
    // is negative because the camera sits on the negative z side. Width 8 at aspect 0.5625 shows a
    // height of 14.22, which at 60 degrees gives about -12.3. The aspect must be above 0 and the
    // angle between 0 and 180, which Awake checks.
    float visibleHeight = width / aspect;
    return -visibleHeight / (2.0f * std::tan(verticalFovDegrees * 0.5f * engine::Mathf::Deg2Rad));
}

// --- life cycle ---

void GameCamera::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag(kGameManagerTag))
        gameManager = hub->GetComponent<GameManager>();
    ChooseTarget();
    // Scales the range as FixedUpdate scales the x offset, so that the two compare in the same
    // units. A range of -0.3 to 0.3 with a factor of 2 becomes -0.6 to 0.6.
    xLockedRange = xLockedRange * xFactor;
    // Must be taken before the tween in OnEnable starts to overwrite ySmooth.
    restingYSmooth_ = ySmooth;

    engine::Transform& self = transform();
    startRotation = self.LocalRotation();
    engine::Vector3 local = self.LocalPosition();

    // A camera that is not perspective, or has a field of view that cannot frame anything, keeps its z.
    zPos = local.z;
    if (engine::Camera* cam = GetComponent<engine::Camera>()) {
        float aspect = cam->aspect();
        if (!cam->orthographic && aspect > 0.0f && cam->fieldOfView > 0.0f && cam->fieldOfView < 180.0f)
            zPos = DistanceForWidth(WorldWidthForAspect(aspect), aspect, cam->fieldOfView);
    }
    startPosition = {local.x, local.y - kStartDrop, zPos};
    self.SetLocalPosition(startPosition);
    // No following before Start has set the real moment.
    startFollowTime = std::numeric_limits<float>::infinity();

    engine::StateSnapshot::Register("GameCamera", this, [this] {
        engine::Vector3 p = transform().LocalPosition();
        return nlohmann::json{{"position", {p.x, p.y, p.z}},
                              {"zPos", zPos},
                              {"lookAhead", {xOffset, yOffset}},
                              {"teleporting", teleporting}};
    });
}

void GameCamera::ChooseTarget() {
    // An assigned target takes precedence over the player.
    if (otherTargetTransform) {
        cameraTarget = otherTargetTransform;
    } else if (gameManager) {
        cameraTarget = gameManager->Player;
    }
    // A target without a body is still followed, but VelocityCheck then keeps its look-ahead off.
    playerRigidbody2D = cameraTarget ? cameraTarget->GetComponent<engine::Rigidbody2D>() : nullptr;
}

void GameCamera::OnEnable() {
    if (gameManager) {
        gameManager->OnGameRestartRequest.Add(this, &GameCamera::ClearTeleporting);
        subscribed_ = true;
    }
    // Vertical following is loose at first and settles on its normal smoothing. Each enabling eases from
    // the resting value, so that an enabling cut short cannot leave a drifted one behind.
    trackingTween_.Kill();
    // A resting value of 0.5 starts at 1.0. The easing changes little at first, so following stays
    // loose for much of the time and tightens toward the end.
    trackingTween_ = engine::Tween::Value(2.0f * restingYSmooth_, restingYSmooth_, kTrackingEaseSeconds,
                                          [this](float v) { UpdateTrackingSpeed(v); })
                         .SetEase(engine::Ease::InExpo)
                         .SetTarget(this);
    StartRoutine(VelocityCheck(), kVelocityCheck);
}

void GameCamera::Start() {
    startFollowTime = engine::Time::time() + startFollowDelay;
}

void GameCamera::OnDisable() {
    // Disabling the component alone leaves routines running: the check belongs to the enabled camera.
    StopRoutine(kVelocityCheck);
    trackingTween_.Kill();
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (subscribed_ && gameManager)
        gameManager->OnGameRestartRequest.Remove(this, &GameCamera::ClearTeleporting);
    subscribed_ = false;
}

void GameCamera::ClearTeleporting() {
    // A teleport routine stopped before its last step would leave the flag set and the camera
    // still; a restart request clears it.
    teleporting = false;
}

void GameCamera::UpdateTrackingSpeed(float value) {
    // This is the smoothing time given to SmoothDamp, so a larger value makes the camera follow
    // more slowly.
    ySmooth = value;
}

// --- following ---

engine::Routine GameCamera::VelocityCheck() {
    for (;;) {
        // Tried again on each pass, so a target that appears late is still picked up.
        if (!cameraTarget) ChooseTarget();
        if (playerRigidbody2D && cameraTarget) {
            engine::Vector2 v = playerRigidbody2D->velocity();
            engine::Vector3 local = transform().InverseTransformDirection(engine::Vector3(v));
            // Sideways motion counts the same both ways, while y keeps its sign because rising and
            // sinking are judged differently below.
            xVel = std::fabs(local.x);
            yVel = local.y;
            playerVelX = xVel > kLookAheadSpeed;
            // Sinking counts only while facing down: a jellyfish drifting down between strokes while
            // facing up is not going that way.
            playerVelY =
                yVel > kLookAheadSpeed || (yVel < -kLookAheadSpeed && cameraTarget->transform.Up().y < 0.0f);
        } else {
            // Clears the last sample, so that a lost target or body leaves no look-ahead behind.
            xVel = yVel = 0.0f;
            playerVelX = playerVelY = false;
        }
        co_await engine::Seconds(kVelocityCheckInterval);
    }
}

void GameCamera::FixedUpdate() {
    // With the infinite time from Awake the comparison is false, so nothing moves before Start has
    // run.
    if (teleporting || !(engine::Time::time() > startFollowTime)) return;
    if (!cameraTarget) {
        ChooseTarget();
        if (!cameraTarget) return;
    }
    engine::Transform& target = cameraTarget->transform;

    engine::Vector3 up = target.Up();
    xOffset = up.x * xFactor;
    yOffset = up.y * yFactor;
    // A slow target, or one tilted just a little, gets no offset, which keeps the camera centred.
    // With a range of -0.6 to 0.6, an offset of 0.4 becomes 0 while 1.2 stays.
    if (!playerVelX || (xLockedRange.x < xOffset && xOffset < xLockedRange.y)) xOffset = 0.0f;
    if (!playerVelY || (xLockedRange.x < yOffset && yOffset < xLockedRange.y)) yOffset = 0.0f;

    engine::Transform& self = transform();
    engine::Vector3 local = self.LocalPosition();
    engine::Vector3 targetLocal = target.LocalPosition();
    // Both positions are local, so the target's and the camera's parents must share one frame.
    // Keeping the camera's own z leaves depth to the zoom tween.
    targetPosition = {targetLocal.x + xOffset, targetLocal.y + yOffset, local.z};

    float dt = engine::Time::fixedDeltaTime();
    // SmoothDamp carries its speed from step to step in `velocity`, separately for each axis.
    local.x = engine::Mathf::SmoothDamp(local.x, targetPosition.x, velocity.x, xSmooth, dt);
    local.y = engine::Mathf::SmoothDamp(local.y, targetPosition.y, velocity.y, ySmooth, dt);
    self.SetLocalPosition(local);
}

// --- shakes and zoom ---

void GameCamera::EndShake() {
    rotationTween.Kill();
    // Killing the tween can leave the camera tilted, so the rotation from Awake is put back by
    // hand.
    transform().SetLocalRotation(startRotation);
}

void GameCamera::StartShake(float duration, float strength, int vibrato, float randomness) {
    // A new shake replaces the running one and starts from the resting rotation, so tilts do not
    // add up.
    EndShake();
    rotationTween = engine::Tween::ShakeRotation(
        transform(), duration, engine::Vector3(strength, strength, strength), vibrato, randomness, true);
}

void GameCamera::ShakeCamera() {
    StartShake(kShake.duration, kShake.strength, kShake.vibrato, kShake.randomness);
}
void GameCamera::BumpCamera() {
    StartShake(kBump.duration, kBump.strength, kBump.vibrato, kBump.randomness);
}
void GameCamera::VibrateCamera() {
    StartShake(kVibrate.duration, kVibrate.strength, kVibrate.vibrato, kVibrate.randomness);
}
void GameCamera::Shockwave() {
    StartShake(kShockwave.duration, kShockwave.strength, kShockwave.vibrato, kShockwave.randomness);
}

void GameCamera::EndZoom() {
    zoomTween.Kill();
}

void GameCamera::ZoomOut(float) {
    EndZoom();
    // Measured from the resting depth and not the current one, so repeated calls do not add up. A
    // resting z of -12 goes to -13.2, which is farther away.
    zoomTween = engine::Tween::LocalMoveZ(transform(), kZoomFactor * zPos, kZoomSeconds)
                    .SetEase(engine::Ease::InOutCubic);
}

void GameCamera::ZoomIn(float) {
    EndZoom();
    // Returns to the resting depth from wherever a zoom was cut off.
    zoomTween = engine::Tween::LocalMoveZ(transform(), zPos, kZoomSeconds).SetEase(engine::Ease::InOutCubic);
}

// --- reset and teleport ---

void GameCamera::ResetCamera() {
    EndShake();
    // A zoom left running would pull z away from the value set next.
    EndZoom();
    transform().SetLocalPosition({0.0f, kResetY, zPos});
}

void GameCamera::TeleportCamera() {
    if (!gameObject().activeInHierarchy()) return;
    // An earlier routine still waiting would clear the flag too soon for the new teleport.
    StopRoutine(kTeleport);
    StartRoutine(TeleportRoutine(), kTeleport);
}

engine::Routine GameCamera::TeleportRoutine() {
    // Set before the jump, so that FixedUpdate does not pull the camera until the next frame has
    // come.
    teleporting = true;
    EndShake();
    EndZoom();
    transform().SetLocalPosition({0.0f, 0.0f, zPos});
    co_await engine::NextFrame();
    teleporting = false;
}
