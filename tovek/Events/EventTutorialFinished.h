#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// The tutorial ended. Declared with the registry's vocabulary; nothing raises it yet.
class EventTutorialFinished : public GameEvent {};

}  // namespace Tovek::Events
