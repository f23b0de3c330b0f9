#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine

// A monster prop of a chunk that scene triggers send away: "Unblock" makes it leave 3 s later ("Block"
// does nothing).
class DecorativeMonster : public engine::Component {
public:
    static constexpr float kDespawnDelay = 3.0f;

    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::Animation> thisAnimation;

    void Block();
    void Unblock();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<DecorativeMonster>& t);

private:
    engine::Routine DespawnMonster();
};
