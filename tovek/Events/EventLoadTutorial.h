#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The tutorial is to be loaded, at the player's request or not.
// Declared with the registry's vocabulary; nothing raises it yet.
class EventLoadTutorial : public GameEvent {
public:
    explicit EventLoadTutorial(bool isPlayerRequest) : IsPlayerRequest(isPlayerRequest) {}
    bool IsPlayerRequest;
};

}  // namespace Tovek::Events
