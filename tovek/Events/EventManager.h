#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "tovek/Events/EventDelegate.h"
#include "tovek/Events/GameEvent.h"
#include "tovek/Singleton.h"

namespace Tovek::Events {

// Registry of game events keyed by the event's exact type. Handlers are added once, called in the order
// they were added, and only for exactly their type (no dispatch to base types). A raise calls the chain
// present when it began: handlers added or removed by a handler take effect from the next raise. A
// handler whose receiver has been destroyed is never called, and its entry is dropped.
class EventManager : public Singleton<EventManager> {
public:
    template <typename T>
    static void AddListener(const EventDelegate<T>& handler) {
        if (!handler.Valid()) return;
        if (EventManager* m = Instance())
            m->Add(handler.Key(), [handler](const GameEvent& e) { handler(static_cast<const T&>(e)); });
    }
    template <typename T, typename C>
    static void AddListener(C* receiver, void (C::*method)(const T&)) {
        AddListener(EventDelegate<T>(receiver, method));
    }

    template <typename T>
    static void RemoveListener(const EventDelegate<T>& handler) {
        if (!handler.Valid()) return;
        if (EventManager* m = Instance()) m->Remove(handler.Key());
    }
    template <typename T, typename C>
    static void RemoveListener(C* receiver, void (C::*method)(const T&)) {
        RemoveListener(EventDelegate<T>(receiver, method));
    }

    static void Raise(const GameEvent& e);

    // Number of handlers registered for exactly `type`; 0 when the type has no entry.
    size_t ListenerCount(std::type_index type) const;
    bool HasEntry(std::type_index type) const { return delegates.count(type) != 0; }

private:
    struct Wrapper {
        HandlerKey key;
        std::function<void(const GameEvent&)> call;
    };
    using Chain = std::vector<std::shared_ptr<const Wrapper>>;

    void Add(const HandlerKey& key, std::function<void(const GameEvent&)> call);
    void Remove(const HandlerKey& key);
    void RaiseNow(const GameEvent& e);

    std::unordered_map<std::type_index, Chain> delegates;
    std::unordered_map<HandlerKey, std::shared_ptr<const Wrapper>, HandlerKeyHash> delegateLookup;
};

}  // namespace Tovek::Events
