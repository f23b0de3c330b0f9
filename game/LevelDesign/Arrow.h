#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

// A pointer that bobs up and down until something swims through it, then goes.
class Arrow : public engine::Component {
public:
    static constexpr float kBobTo = -0.5f;
    static constexpr float kBobDuration = 0.5f;

    engine::Ref<engine::SceneObject> ArrowPicto;
    engine::Vector3 startPos;
    engine::Tween arrowTween;

    static void Reflect(engine::TypeBuilder<Arrow>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
