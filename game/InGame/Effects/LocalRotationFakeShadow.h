#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/Effects/PeriodicShadow.h"

class GameManager;

// A ground shadow turning in its parent's space, for shadows under objects that lean or turn themselves.
// Right above or below the player (within 0.01 across) it keeps its last turn.
class LocalRotationFakeShadow : public PeriodicShadow {
public:
    static constexpr float kMinOffsetSqr = 0.0001f;

    engine::Transform* thisTransform = nullptr;
    engine::Transform* parentTransform = nullptr;
    engine::Ref<GameManager> gameManager;

    static void Reflect(engine::TypeBuilder<LocalRotationFakeShadow>& t);
    void Awake() override;
    void Turn() override;
};
