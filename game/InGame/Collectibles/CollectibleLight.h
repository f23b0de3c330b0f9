#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A drop of light: the jellyfish bumps into it and gains energy and a point, then it goes back to its
// pool (or, placed in a chunk's scene, simply hides).
class CollectibleLight : public engine::Component {
public:
    static constexpr float kEnergy = 10.0f;
    static constexpr float kEffectSeconds = 2.0f;

    engine::Ref<GameManager> GManager;
    engine::Transform* thisTransform = nullptr;
    bool persistent = false;
    // Set by the first contact: the player's other colliders touching in the same step find it spent.
    bool collected = false;

    static void Reflect(engine::TypeBuilder<CollectibleLight>& t);
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
