#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider2D;
class Renderer;
}  // namespace engine

// A letter of a word written in the water: it flies and fades in after a delay, and the first touch of
// the player, a wall or a hazard sends it drifting back and fading away; its collider stops blocking
// after 2 s of that.
class InteractiveLetter : public engine::Component {
public:
    static constexpr float kFadeInDuration = 0.5f;
    static constexpr float kFadeOutDuration = 3.0f;
    static constexpr float kDriftToZ = 3.0f;
    static constexpr float kColliderOffAfter = 2.0f;

    engine::Ref<engine::SceneObject> letter;
    float activationDelay = 0.0f;
    engine::Vector3 animFromPosition;
    engine::Vector3 animFromRotation;
    float animFromDuration = 1.0f;
    engine::Color letterColor = engine::Color::white();
    float animatedAlpha = 1.0f;
    bool touched = false;

    static void Reflect(engine::TypeBuilder<InteractiveLetter>& t);
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine Appear();
    engine::Routine DisableColliderLater();
    void Disappear();
    void SetTintAlpha(float a);

    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::Collider2D> collider_;
    engine::Vector3 restPosition_;
    engine::Vector3 restRotation_;
    engine::Vector3 flyInStart_;
    engine::Tween move_, turn_, fade_;
};
