#pragma once
#include "tovek/Events/GameEvent.h"

namespace Tovek::Events {

// A letter of the tutorial was cleared. Declared with the registry's vocabulary; nothing raises it yet.
class EventTutorialLetterCleared : public GameEvent {};

}  // namespace Tovek::Events
