#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A currency balance changed. Declared with the registry's vocabulary; nothing raises it yet.
class EventCurrencyBalanceUpdated : public GameEvent {};

}  // namespace Tovek::Events
