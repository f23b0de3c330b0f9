#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A glowing bulb that bursts into light when the jellyfish rams it hard enough (or a shockwave hits it):
// energy and a point for the player, the broken bulb and its bare core left behind.
class Plantern : public engine::Component {
public:
    static constexpr float kEnergy = 20.0f;
    static constexpr float kBurstSeconds = 2.0f;
    static constexpr float kBrokenBulbSeconds = 8.0f;
    static constexpr const char* kLifeform = "Ramapingore";

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> bulb;
    engine::Ref<engine::SceneObject> core;
    float activationForce = 2.0f;
    engine::Ref<engine::SceneObject> hint;
    bool used = false;

    static void Reflect(engine::TypeBuilder<Plantern>& t);
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void BlowUp();
};
