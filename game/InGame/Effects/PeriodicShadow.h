#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// What the flat shadows that turn with the player's glow share: the player as their target, taken from
// the hub, and a turn at once when enabled and then every `updateFreq` seconds (0.06 unless set above 0).
class PeriodicShadow : public engine::Component {
public:
    static constexpr float kDefaultUpdateFreq = 0.06f;

    engine::Ref<engine::SceneObject> target;
    float updateFreq = 0.0f;

    static void Reflect(engine::TypeBuilder<PeriodicShadow>& t);
    void Awake() override;
    void OnEnable() override;
    // One turn toward (or away from) the target.
    virtual void Turn() = 0;

private:
    engine::Routine UpdateShadow();
};
