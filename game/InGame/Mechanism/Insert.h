#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animation;
}
class Mechanism;
class MotileLifeform;

// On an ambient creature: meeting a slot mechanism stops its drifting and plays its "Insert" clip.
class Insert : public engine::Component {
public:
    static constexpr float kCrossFade = 0.1f;

    engine::Ref<MotileLifeform> motileLifeform;
    engine::Ref<engine::Animation> animationComponent;
    engine::Ref<Mechanism> mechanism;

    static void Reflect(engine::TypeBuilder<Insert>& t);
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
