#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A currency was collected. Declared with the registry's vocabulary; nothing raises it yet.
class EventCurrencyCollected : public GameEvent {};

}  // namespace Tovek::Events
