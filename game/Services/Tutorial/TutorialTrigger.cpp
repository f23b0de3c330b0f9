/*
 * Fires one tutorial step when a collider enters the area. Awake finds the hub by tag and takes
 * from it only the managers that the chosen actions need; OnEnable arms the trigger and puts the
 * step's objects in their waiting state. On entry the checks come first, then the message, the
 * tutorial and display actions, and last the object switches.
 */
#include "game/Services/Tutorial/TutorialTrigger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

void TutorialTrigger::Reflect(engine::TypeBuilder<TutorialTrigger>& t) {
    t.Field("repeatable", &TutorialTrigger::repeatable);
    t.Field("onlyPlayer", &TutorialTrigger::onlyPlayer);
    t.Field("tutorialTriggerAction", &TutorialTrigger::tutorialTriggerAction);
    t.Field("uiTriggerAction", &TutorialTrigger::uiTriggerAction);
    t.Field("targetObject", &TutorialTrigger::targetObject);
    t.Field("sendToGameManager", &TutorialTrigger::sendToGameManager);
    t.Field("targetFunction", &TutorialTrigger::targetFunction);
    t.Field("objectsToActivate", &TutorialTrigger::objectsToActivate);
    t.Field("objectsToDeactivate", &TutorialTrigger::objectsToDeactivate);
    // Arms the trigger again without touching the step's objects, unlike OnEnable, which also puts
    // them back.
    t.Message("ResetTrigger", &TutorialTrigger::ResetTrigger);
}

void TutorialTrigger::Awake() {
    if (engine::SceneObject* hubObject = world().FindWithTag("GameManager"))
        gameManager = hubObject->GetComponent<GameManager>();
    GameManager* hub = gameManager.Get();
    // With no hub both manager references stay empty and their actions are skipped, while the
    // target's message and the object switches still work.
    if (!hub) return;
    if (tutorialTriggerAction != TutorialTriggerAction::none) tutorialManager = hub->tutorialManager;
    if (uiTriggerAction != UITriggerAction::none) userInterfaceController = hub->userInterfaceController;
}

void TutorialTrigger::OnEnable() {
    triggered = false;
    // The step's objects wait in their state from before it.
    Switch(objectsToActivate, false);
    // The order decides for an object in both lists: it waits active here and ends inactive after
    // the step.
    Switch(objectsToDeactivate, true);
}

void TutorialTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (triggered) return;
    // Tested before the trigger is marked, so another collider passing through does not use up a
    // one-time step.
    if (onlyPlayer && !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    // Marked before any message goes out, so a second entry caused by a handler is already
    // ignored.
    if (!repeatable) triggered = true;
    // An empty function name means that no message is sent, even if a target is set.
    if (!targetFunction.empty()) {
        if (engine::SceneObject* target = targetObject.Get()) target->SendMessage(targetFunction);
        if (sendToGameManager && gameManager) gameManager->gameObject().SendMessage(targetFunction);
    }
    if (tutorialTriggerAction == TutorialTriggerAction::endTutorial)
        if (TutorialManager* tutorial = tutorialManager.Get()) tutorial->EndTutorial();
    if (UserInterfaceController* ui = userInterfaceController.Get()) {
        if (uiTriggerAction == UITriggerAction::showScore)
            ui->ShowScoreLabel();
        else if (uiTriggerAction == UITriggerAction::showEnergyBar)
            ui->ShowEnergyBar();
    }
    Switch(objectsToActivate, true);
    Switch(objectsToDeactivate, false);
}

void TutorialTrigger::Switch(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    // Empty references are skipped, so a list may hold objects that no longer exist.
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}
