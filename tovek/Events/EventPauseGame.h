#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The game was paused. Declared with the registry's vocabulary; nothing raises it yet.
class EventPauseGame : public GameEvent {};

}  // namespace Tovek::Events
