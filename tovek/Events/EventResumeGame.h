#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The game was resumed. Declared with the registry's vocabulary; nothing raises it yet.
class EventResumeGame : public GameEvent {};

}  // namespace Tovek::Events
