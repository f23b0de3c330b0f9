#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
class TutorialManager;
class UserInterfaceController;

// A step of the intro tutorial, on a trigger area of its chunk: when the player reaches it, it sends its
// message, may end the tutorial or show a part of the in-game display, and switches objects on and off.
class TutorialTrigger : public engine::Component {
public:
    enum class TutorialTriggerAction { none = 0, allowUseOfStar = 1, endTutorial = 2 };
    enum class UITriggerAction { none = 0, showEnergyBar = 1, showScore = 2 };

    bool repeatable = false;
    bool onlyPlayer = true;
    TutorialTriggerAction tutorialTriggerAction = TutorialTriggerAction::none;
    UITriggerAction uiTriggerAction = UITriggerAction::none;
    bool triggered = false;
    engine::Ref<engine::SceneObject> targetObject;
    bool sendToGameManager = false;
    std::string targetFunction;
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
    engine::Ref<GameManager> gameManager;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<UserInterfaceController> userInterfaceController;

    void ResetTrigger() { triggered = false; }

    static void Reflect(engine::TypeBuilder<TutorialTrigger>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    static void Switch(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active);
};
