#pragma once

namespace Tovek::Events {

// Base of the events that travel through the EventManager. Polymorphic so that a raise dispatches on
// the event's exact run-time type.
class GameEvent {
public:
    virtual ~GameEvent() = default;
};

}  // namespace Tovek::Events
