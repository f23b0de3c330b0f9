#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The player ate the tutorial's fish. Declared with the registry's vocabulary; nothing raises it yet.
class EventPlayerEatsTutorialFish : public GameEvent {};

}  // namespace Tovek::Events
