#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The player ended a swipe. Declared with the registry's vocabulary; nothing raises it yet.
class EventSwipeEnd : public GameEvent {};

}  // namespace Tovek::Events
