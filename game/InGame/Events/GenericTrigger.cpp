/*
 * Turns an entry into messages and object switches, in that order. Enabling puts both object lists
 * in their waiting state, and an accepted entry reverses them. The same `targetFunction` goes to
 * the target and to the hub, so both are addressed by one message name.
 */
#include "game/InGame/Events/GenericTrigger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"

void GenericTrigger::Reflect(engine::TypeBuilder<GenericTrigger>& t) {
    t.Field("repeatable", &GenericTrigger::repeatable)
        .Field("onlyPlayer", &GenericTrigger::onlyPlayer)
        .Field("targetObject", &GenericTrigger::targetObject)
        .Field("sendToGameManager", &GenericTrigger::sendToGameManager)
        .Field("targetFunction", &GenericTrigger::targetFunction)
        .Field("objectsToActivate", &GenericTrigger::objectsToActivate)
        .Field("objectsToDeactivate", &GenericTrigger::objectsToDeactivate)
        .Message("Reset", &GenericTrigger::Reset);
}

void GenericTrigger::Awake() {
    // The hub is looked up just when it is to receive messages.
    if (!sendToGameManager) return;
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        GManager = hub->GetComponent<GameManager>();
}

// Skips empty references, so lists may have gaps or hold objects destroyed meanwhile.
static void SwitchAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->SetActive(on);
}

void GenericTrigger::OnEnable() {
    triggered = false;
    SwitchAll(objectsToActivate, false);
    SwitchAll(objectsToDeactivate, true);
}

// Arms the trigger without touching the object lists, which stay as the last entry left them until
// the next enabling.
void GenericTrigger::Reset() {
    triggered = false;
}

void GenericTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (triggered) return;
    // A rejected visitor leaves the trigger armed.
    if (onlyPlayer && !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    if (engine::SceneObject* target = targetObject.Get()) target->SendMessage(targetFunction);
    if (sendToGameManager)
        if (GameManager* hub = GManager.Get()) hub->gameObject().SendMessage(targetFunction);
    SwitchAll(objectsToActivate, true);
    SwitchAll(objectsToDeactivate, false);
    if (!repeatable) triggered = true;
}
