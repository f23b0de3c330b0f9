#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A run restarted. Declared with the registry's vocabulary; nothing raises it yet.
class EventGameRestart : public GameEvent {};

}  // namespace Tovek::Events
