#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

class GameManager;

// A chest's reward star: it pops out, spinning, grown to the size of its 3 to 9 stars, and can be taken
// once it has cleared the chest. Its stars are not doubled.
class PopStar : public engine::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 100.0f;
    static constexpr float kUntouchableSeconds = 0.5f;
    static constexpr int kMinReward = 3;
    static constexpr int kMaxReward = 9;

    engine::Transform* thisTransform = nullptr;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> star;
    float activationTimer = 0.0f;
    int randomReward = kMinReward;
    bool triggered = false;
    std::string FX_Collected = "Eat_FX";
    std::string SFX_Collected = "Eat";

    static void Reflect(engine::TypeBuilder<PopStar>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // A jellyfish still touching it once it may be taken takes it then, without swimming off and back.
    void OnTriggerStay2D(engine::Collider2D& other) override { OnTriggerEnter2D(other); }

private:
    engine::Tween rise_;
    // How far the rise has carried it: the tween adds only its own steps, so the floating origin can
    // move the star meanwhile.
    float risen_ = 0.0f;
};
