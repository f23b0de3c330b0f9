/*
 * Restores the scene around a checkpoint when LoadCheckpoint is called. Awake measures the object
 * lists and sets the flags that LoadCheckpoint tests. The lists are then handled in turn: switch
 * on, switch off, restart through ResetObjects, and send the message.
 */
#include "game/InGame/Misc/Checkpoint.h"

#include <algorithm>

void Checkpoint::Reflect(engine::TypeBuilder<Checkpoint>& t) {
    t.Field("checkpointTriggered", &Checkpoint::checkpointTriggered);
    t.Field("savedScore", &Checkpoint::savedScore);
    t.Field("savedStars", &Checkpoint::savedStars);
    t.Field("hideLifeBar", &Checkpoint::hideLifeBar);
    t.Field("hideScore", &Checkpoint::hideScore);
    t.Field("hideStarButton", &Checkpoint::hideStarButton);
    t.Field("objectsToActivate", &Checkpoint::objectsToActivate);
    t.Field("objectsToDeactivate", &Checkpoint::objectsToDeactivate);
    t.Field("objectsToReset", &Checkpoint::objectsToReset);
    t.Field("messageToSend", &Checkpoint::messageToSend);
    t.Field("objectsToSendMessage", &Checkpoint::objectsToSendMessage);
    t.Message("LoadCheckpoint", &Checkpoint::LoadCheckpoint);
    t.Routine("ResetObjects", &Checkpoint::ResetObjects);
}

void Checkpoint::Awake() {
    thisTransform = &transform();
    // Counted once, so a list that was empty here stays skipped even if it is filled later.
    totalObjToAct = static_cast<int>(objectsToActivate.size());
    totalObjToDeact = static_cast<int>(objectsToDeactivate.size());
    totalObjToReset = static_cast<int>(objectsToReset.size());
    totalObjToSendMessage = static_cast<int>(objectsToSendMessage.size());
    hasObjToAct = totalObjToAct > 0;
    hasObjToDeact = totalObjToDeact > 0;
    hasObjToReset = totalObjToReset > 0;
    // Needs a message name as well as receivers.
    hasObjToSendMessage = !messageToSend.empty() && totalObjToSendMessage > 0;
}

void Checkpoint::SwitchActivation(const std::vector<engine::Ref<engine::SceneObject>>& objects, int count,
                                  bool state) {
    // Entries added after Awake are left out, and a list that has shrunk is not overrun: a count
    // of 3 with 2 entries left handles 2.
    int n = std::min(count, static_cast<int>(objects.size()));
    for (int i = 0; i < n; ++i)
        if (objects[i]) objects[i]->SetActive(state);
}

// An object in both of the first two lists ends up inactive, because deactivation comes second.
void Checkpoint::LoadCheckpoint() {
    if (hasObjToAct) SwitchActivation(objectsToActivate, totalObjToAct, true);
    if (hasObjToDeact) SwitchActivation(objectsToDeactivate, totalObjToDeact, false);
    if (hasObjToReset) StartRoutine("ResetObjects");
    if (hasObjToSendMessage)
        for (const auto& o : objectsToSendMessage)
            if (o) o->SendMessage(messageToSend, {}, false);
}

engine::Routine Checkpoint::ResetObjects() {
    SwitchActivation(objectsToReset, totalObjToReset, false);
    co_await engine::NextFrame();
    // Switches on whatever is in the list, including objects that were inactive before the reset.
    SwitchActivation(objectsToReset, totalObjToReset, true);
}
