#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A currency was spent. Declared with the registry's vocabulary; nothing raises it yet.
class EventCurrencyConsumed : public GameEvent {};

}  // namespace Tovek::Events
