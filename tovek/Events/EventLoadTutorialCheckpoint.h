#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// Where and with what a tutorial checkpoint puts the player back.
// Declared with the registry's vocabulary; nothing raises it yet.
class EventLoadTutorialCheckpoint : public GameEvent {
public:
    float CheckpointEnergy = 0.0f;
    int CheckpointScore = 0;
    int CheckpointStars = 0;
    engine::Vector3 CheckpointPosition;
    engine::Quaternion CheckpointRotation = engine::Quaternion::identity();
};

}  // namespace Tovek::Events
