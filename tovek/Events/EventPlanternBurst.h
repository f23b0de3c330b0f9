#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A plantern burst. Declared with the registry's vocabulary; nothing raises it yet.
class EventPlanternBurst : public GameEvent {};

}  // namespace Tovek::Events
