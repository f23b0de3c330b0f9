#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Tools/BodiesInZone.h"

namespace engine {
class Rigidbody2D;
}

// Fires once `threshold` distinct bodies are inside its area at the same time: a message to its target,
// objects and bodies switched. A body counts once however many colliders it has inside, and leaves the
// count only when the last of them has left.
class ThresholdTrigger : public engine::Component {
public:
    int threshold = 1;
    bool repeatable = false;
    bool triggered = false;
    // The bodies inside (the collider's own object for a collider without a body), each once.
    std::vector<engine::Ref<engine::SceneObject>> enteredTransforms;
    engine::Ref<engine::SceneObject> targetObject;
    std::string targetFunction;
    std::vector<engine::Ref<engine::SceneObject>> disabledObjects;
    std::vector<engine::Ref<engine::Rigidbody2D>> disabledRigidbodies;
    std::vector<engine::Ref<engine::SceneObject>> enabledObjects;
    std::vector<engine::Ref<engine::Rigidbody2D>> enabledRigidbodies;

    static void Reflect(engine::TypeBuilder<ThresholdTrigger>& t);
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Fire();
    BodiesInZone inside_;
};
