#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The player double-tapped. Declared with the registry's vocabulary; nothing raises it yet.
class EventDoubleTap : public GameEvent {};

}  // namespace Tovek::Events
