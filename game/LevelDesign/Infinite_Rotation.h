#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

// Spins its object for ever: by `direction` x `speed` degrees a second of game time, or, ignoring the
// time scale, by a fixed step every 0.03 s of real time (so it turns on while the game is paused).
class Infinite_Rotation : public engine::Component {
public:
    static constexpr float kRealTimeStep = 0.03f;

    engine::Vector3 direction;
    float speed = 1.0f;
    bool localRotation = false;
    bool ignoreTimescale = false;
    float nextFrame = 0.0f;

    static void Reflect(engine::TypeBuilder<Infinite_Rotation>& t);
    void Update() override;
};
