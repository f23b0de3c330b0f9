#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// Keeps the play near the world's origin, where floats are fine-grained: every `verificationInterval`
// seconds, when its own object has drifted farther than `threshold`, the whole world is moved back by
// that much in one step (see WorldShift). It waits while a chunk is being loaded, built or teleported
// to, since those place things at positions worked out before the move, and stops once the game-over
// screen has shown.
class FloatingOrigin : public engine::Component {
public:
    static constexpr float kMinInterval = 0.1f;

    float startDelay = 0.0f;
    float verificationInterval = 1.0f;
    float threshold = 100.0f;
    // Sleep settings of 3D bodies; the game's bodies are 2D and never sleep by distance.
    float physicsThreshold = -1.0f;
    float defaultSleepVelocity = 0.14f;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;

    static void Reflect(engine::TypeBuilder<FloatingOrigin>& t);
    void Awake() override;
    void OnEnable() override;
    // One check: shifts when due; true when it did.
    bool Check();

private:
    engine::Routine FloatOriginCheck();
    bool WorldIsSettled() const;

    bool started_ = false;
};
