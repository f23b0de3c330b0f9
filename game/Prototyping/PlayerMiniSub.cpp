/*
 * Update reads the input, turns the aim and picks the speed, then hands over to the base class's
 * Update; FixedUpdate applies the push on the physics step. The two share move, inputDirection and
 * swimSpeed, written in Update and read in FixedUpdate. The aim builds up in look_ by partial
 * turns, toward the mouse or toward a point set by an offset that the aiming axes shift.
 */
#include "game/Prototyping/PlayerMiniSub.h"

#include <SDL.h>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tools/UTools.h"

namespace {
constexpr float kMouseDepth = 10.0f;
constexpr float kMouseTurn = 3.0f;
constexpr float kAimTurn = 2.5f;
constexpr float kAimStep = -0.3f;
constexpr float kAimLimit = 8.0f;
}  // namespace

void PlayerMiniSub::Reflect(engine::TypeBuilder<PlayerMiniSub>& t) {
    t.Base<MiniSub>();
    t.Field("mouseControl", &PlayerMiniSub::mouseControl);
    t.Field("normalSpeed", &PlayerMiniSub::normalSpeed);
    t.Field("boostSpeed", &PlayerMiniSub::boostSpeed);
}

void PlayerMiniSub::Awake() {
    MiniSub::Awake();
    aiState = AIState::wandering;
    swimSpeed = chaseSpeed;
    // The aiming axes move only x and y, so z keeps this depth and the offset does not shrink to
    // zero in Update.
    controllerTargetPosition = {0.0f, 0.0f, kMouseDepth};
}

void PlayerMiniSub::OnEnable() {
    // The look of the autonomous sub, without its wake-up check.
    ResetLook();
}

void PlayerMiniSub::Update() {
    engine::Input& input = engine::Input::Get();
    inputDirection = {input.GetAxis("Horizontal"), input.GetAxis("Vertical"), 0.0f};
    move = inputDirection.x != 0.0f || inputDirection.y != 0.0f;
    propellerSpeed = move ? 1000.0f : 200.0f;
    UTools::EmitParticles(propulsionBubbles.Get(), move);

    const float dt = engine::Time::deltaTime();
    if (mouseControl) {
        GameManager* hub = GameManager::Instance();
        if (engine::Camera* camera = hub ? hub->mainCamera.Get() : nullptr) {
            engine::Vector2 mouse = input.mousePosition();
            engine::Vector3 point = camera->ScreenToWorldPoint({mouse.x, mouse.y, kMouseDepth});
            // Each frame covers 3 * dt of the remaining turn: at 0.02 s that is 6 per cent, so the
            // hull eases toward the point.
            look_ = engine::Quaternion::Slerp(look_, FaceToward(point), kMouseTurn * dt);
        }
    } else {
        // No device here drives the aiming axes; a gamepad would.
        const float ax = input.GetAxis("AimingAxisX"), ay = input.GetAxis("AimingAxisY");
        if (ax != 0.0f || ay != 0.0f) {
            // The step is taken per frame and is negative: a full axis of 1 takes the offset from
            // 0 to -0.3, and since the offset is subtracted below, the aim point moves 0.3 the
            // axis's way.
            controllerTargetPosition.x =
                engine::Mathf::Clamp(controllerTargetPosition.x + ax * kAimStep, -kAimLimit, kAimLimit);
            controllerTargetPosition.y =
                engine::Mathf::Clamp(controllerTargetPosition.y + ay * kAimStep, -kAimLimit, kAimLimit);
        }
        look_ = engine::Quaternion::Slerp(
            look_, FaceToward(thisTransform->Position() - controllerTargetPosition), kAimTurn * dt);
    }
    const bool boost = input.GetKey(SDLK_LSHIFT) || input.GetKey(SDLK_RSHIFT);
    swimSpeed = boost ? boostSpeed : normalSpeed;
    MiniSub::Update();
}

void PlayerMiniSub::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    Propel(dt);
    if (move)
        if (engine::Rigidbody2D* body = thisRigidbody2D.Get())
            body->AddForce(engine::Vector2{inputDirection.x, inputDirection.y} * swimSpeed);
    SpinPropellers(dt);
}
