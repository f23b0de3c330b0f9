#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
}
class GameManager;

// A plant with two jaws that close on the jellyfish inside it, harder the higher the difficulty when
// it woke, and keep closing for a while after it escapes before they slowly open again. A rare plant
// exists in three chunks out of ten.
class CarnivorousPlant : public engine::Component {
public:
    static constexpr float kRareHideChance = 0.7f;
    static constexpr float kOpenAngle = 50.0f;

    engine::Ref<engine::Rigidbody2D> leftJaw;
    engine::Ref<engine::Rigidbody2D> rightJaw;
    float jawStrength = 3.5f;
    float difficultyFactor = 1.0f;
    float reopenTimer = 0.0f;
    bool rare = false;
    bool playerInside = false;
    engine::Ref<GameManager> GManager;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    // A jaw's local Z angle in (-180, 180]: the right jaw opens to -50, which reads 310 in [0, 360).
    static float SignedAngle(float degrees);
    static void Reflect(engine::TypeBuilder<CarnivorousPlant>& t);
};
