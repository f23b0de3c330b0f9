#pragma once
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tovek/Events/ListenerLists.h"
#include "tovek/Singleton.h"

namespace Tovek::Events {

// An event registry keyed by the event's declared type, holding one combined callback per type: adding
// a listener twice makes it run twice, removing takes one occurrence away, and a type left without
// callbacks loses its entry. The game's own events go through EventManager; this one is kept for the
// framework's other users.
class EventMessenger : public Singleton<EventMessenger> {
public:
    template <typename T>
    using EventDelegate = Listener<const T&>;

    template <typename T>
    void AddListener(const EventDelegate<T>& listener) {
        if (listener.Valid()) _delegates.Get<T>().push_back(listener);
    }

    template <typename T>
    void RemoveListener(const EventDelegate<T>& listener) {
        auto* listeners = _delegates.Find<T>();
        if (!listeners) return;
        RemoveLastOccurrence(*listeners, listener);
        if (listeners->empty()) _delegates.Erase<T>();
    }

    // Calls the callbacks of exactly T, as they stood when the raise began. A missing event is refused.
    template <typename T>
    void Raise(const T* e) {
        if (!e) throw std::invalid_argument("e");
        auto* listeners = _delegates.Find<T>();
        if (!listeners) return;
        const std::vector<EventDelegate<T>> snapshot = *listeners;
        for (const auto& listener : snapshot) listener(*e);
    }
    template <typename T>
    void Raise(const T& e) {
        Raise(&e);
    }

    bool HasEntry(std::type_index type) const { return _delegates.Has(type); }

    static void Reflect(engine::TypeBuilder<EventMessenger>& t) {}

private:
    ListenerLists _delegates;
};

}  // namespace Tovek::Events
