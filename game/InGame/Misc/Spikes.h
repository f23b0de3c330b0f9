#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class Jelly;

// Spikes that hurt the player on touch (cause Spike), at most twice a second, and may knock it back.
class Spikes : public engine::Component {
public:
    float damage = 10.0f;
    bool knockBack = false;
    float knockBackForce = 0.0f;
    float lastColTime = -1e9f;
    engine::Ref<Jelly> playerScript;

    static void Reflect(engine::TypeBuilder<Spikes>& t);
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
