#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A mote of light shed by a crystal: it drifts towards the jellyfish, fading as it goes, and goes out
// at the first touch or once it has nearly faded.
class CrystalSpark : public engine::Component {
public:
    static constexpr float kSparkZ = 0.5f;
    static constexpr float kDeadScale = 0.1f;

    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> player;
    float speed = 0.75f;
    bool isAlive = false;

    static void Reflect(engine::TypeBuilder<CrystalSpark>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Die();
};
