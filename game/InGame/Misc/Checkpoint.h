#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// A tutorial checkpoint, on a trigger tagged "TutorialCheckpoint" in the intro tutorial's chunk. The
// player notes its score and stars here when it first passes, and when it dies later in the tutorial it
// is put back here; the checkpoint then restores the scene around it.
class Checkpoint : public engine::Component {
public:
    // Written by the player.
    bool checkpointTriggered = false;
    int savedScore = 0;
    int savedStars = 0;
    // Read by the player when it is put back here.
    bool hideLifeBar = false;
    bool hideScore = false;
    bool hideStarButton = false;

    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
    std::vector<engine::Ref<engine::SceneObject>> objectsToReset;
    std::string messageToSend;
    std::vector<engine::Ref<engine::SceneObject>> objectsToSendMessage;

    int totalObjToAct = 0;
    int totalObjToDeact = 0;
    int totalObjToReset = 0;
    int totalObjToSendMessage = 0;
    bool hasObjToAct = false;
    bool hasObjToDeact = false;
    bool hasObjToReset = false;
    bool hasObjToSendMessage = false;

    // The place the player is put back to (position and rotation).
    engine::Transform* thisTransform = nullptr;

    // Called by the player once it stands here again.
    void LoadCheckpoint();
    void SwitchActivation(const std::vector<engine::Ref<engine::SceneObject>>& objects, int count,
                          bool state);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<Checkpoint>& t);

private:
    // Off for one frame and on again, so that the objects' enabling logic runs anew.
    engine::Routine ResetObjects();
};
