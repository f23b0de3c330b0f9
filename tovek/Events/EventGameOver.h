#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A run ended. Declared with the registry's vocabulary; nothing raises it yet.
class EventGameOver : public GameEvent {};

}  // namespace Tovek::Events
