#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animation;
}

// A worm that lies in its hole until the jellyfish passes (or a scene trigger calls `Chase`), then
// shoots out along its forward axis and keeps going until it is put away.
class CaveWorm : public engine::Component {
public:
    static constexpr float kChaseSpeed = 3.2f;

    engine::Ref<engine::Animation> anim;
    bool chase = false;
    engine::Vector3 localStartPosition;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Chase();
    static void Reflect(engine::TypeBuilder<CaveWorm>& t);
};
