#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The score changed. Declared with the registry's vocabulary; nothing raises it yet.
class EventScoreUpdated : public GameEvent {};

}  // namespace Tovek::Events
