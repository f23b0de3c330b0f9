#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// When something (or only the player) enters its area: sends a message to its target and, when asked, to
// the hub's object, and switches objects on and off; once, unless `repeatable`. Enabling it, or the
// message "Reset", arms it again.
class GenericTrigger : public engine::Component {
public:
    bool repeatable = false;
    bool onlyPlayer = false;
    bool triggered = false;
    engine::Ref<engine::SceneObject> targetObject;
    bool sendToGameManager = false;
    std::string targetFunction;
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
    engine::Ref<GameManager> GManager;

    void Reset();

    static void Reflect(engine::TypeBuilder<GenericTrigger>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
