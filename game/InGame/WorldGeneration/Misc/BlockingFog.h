#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

// The fog wall that closes an exit until the chunk beyond it is ready: a collider that blocks the way
// and drifting murk that lifts away when the wall opens. Taken from the pool "System".
class BlockingFog : public engine::Component {
public:
    static constexpr float kLiftDistance = 20.0f;
    static constexpr float kLiftDuration = 0.5f;

    engine::Ref<engine::SceneObject> colliderGO;
    engine::Ref<engine::SceneObject> fog;  // the murk's visual; its transform is what lifts
    engine::Ref<engine::SceneObject> fogGO;
    engine::Tween fogTween;

    // Opens the way at once and lifts the murk.
    void Unblock();
    void DisableFog();
    // Back to a closed wall, any lift stopped where it was.
    void Reset();

    static void Reflect(engine::TypeBuilder<BlockingFog>& t);

    void Awake() override;
    void OnEnable() override;
};
