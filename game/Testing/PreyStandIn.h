#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// Test area only: a prey that the jellyfish eats on contact (the object is tagged "Prey"; the player
// does the eating). It vanishes when touched by the player and comes back after `respawnDelay` seconds,
// so that open water keeps some food until the chunks bring real prey fish.
class PreyStandIn : public engine::Component {
public:
    float respawnDelay = 20.0f;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    bool eaten() const { return eaten_; }

    static void Reflect(engine::TypeBuilder<PreyStandIn>& t);

private:
    engine::Routine Respawn();
    void Show(bool shown);
    bool eaten_ = false;
};
