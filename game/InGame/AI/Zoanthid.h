#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

// Polyps that fold shut while the jellyfish touches them and open again a while after it left.
class Zoanthid : public engine::Component {
public:
    engine::Ref<engine::SceneObject> topPart;
    engine::Ref<engine::SceneObject> lowPart;
    engine::Tween topTween;
    engine::Tween lowTween;
    engine::Vector3 openedAngle;
    engine::Vector3 closedAngle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    static void Reflect(engine::TypeBuilder<Zoanthid>& t);

private:
    void Fold(engine::Vector3 angle, float duration, float delay);
};
