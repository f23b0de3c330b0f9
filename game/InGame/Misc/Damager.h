#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Data/DeathType.h"

class GameManager;
class Jelly;

// A contact hazard of any kind: it hurts the player on touch with its own cause of death, at most twice
// a second, and may show an effect and push the player away.
class Damager : public engine::Component {
public:
    float damage = 10.0f;
    DeathType deathType = DeathType::None;
    bool knockBack = false;
    float knockBackForce = 0.0f;
    bool spawnEffect = false;
    std::string effectName = "FX_SpikeDamage";
    float lastColTime = -1e9f;
    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<Jelly> playerScript;

    static void Reflect(engine::TypeBuilder<Damager>& t);
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
