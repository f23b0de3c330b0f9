#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// Raised by the hub at the end of a full reset, just before its own reset callbacks.
class EventGameReset : public GameEvent {};

}  // namespace Tovek::Events
