#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A new run began. Declared with the registry's vocabulary; nothing raises it yet.
class EventNewGame : public GameEvent {};

}  // namespace Tovek::Events
