#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/Effects/PeriodicShadow.h"

class GameManager;

// A flat shadow on the ground that turns about its vertical axis toward the player's glow (its forward
// towards the player, so the shadow drawn behind it falls away from the light).
class FakeGroundShadow : public PeriodicShadow {
public:
    engine::Transform* thisTransform = nullptr;
    engine::Ref<GameManager> gameManager;

    static void Reflect(engine::TypeBuilder<FakeGroundShadow>& t);
    void Awake() override;
    void Turn() override;
};
