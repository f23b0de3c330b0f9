#pragma once
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/Effects/PeriodicShadow.h"

class GameManager;

// The shadow of a spike in the plane of play: its forward points at the player's glow, the shadow drawn
// behind it falls away from the light.
class SpikeShadow : public PeriodicShadow {
public:
    engine::Ref<GameManager> GManager;

    static void Reflect(engine::TypeBuilder<SpikeShadow>& t);
    void Awake() override;
    void Turn() override;
};
