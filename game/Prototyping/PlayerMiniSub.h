#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/InGame/AI/MiniSub.h"

// A mini-submarine steered by hand, for trying its handling: the arrow keys (or WASD) push it, the
// mouse or the aiming axes turn its hull, shift boosts it. It never wakes on its own nor follows anyone.
class PlayerMiniSub : public MiniSub {
public:
    bool mouseControl = false;
    engine::Vector3 controllerTargetPosition{0.0f, 0.0f, 10.0f};
    engine::Vector3 inputDirection;
    float normalSpeed = 0.5f;
    float boostSpeed = 1.0f;

    static void Reflect(engine::TypeBuilder<PlayerMiniSub>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
};
