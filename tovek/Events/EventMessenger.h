#pragma once
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tovek/Events/Listener.h"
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
        if (!listener.Valid()) return;
        auto& slot = _delegates[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Chain<T>>();
        static_cast<Chain<T>&>(*slot).listeners.push_back(listener);
    }

    template <typename T>
    void RemoveListener(const EventDelegate<T>& listener) {
        auto it = _delegates.find(std::type_index(typeid(T)));
        if (it == _delegates.end()) return;
        auto& listeners = static_cast<Chain<T>&>(*it->second).listeners;
        // A combined callback drops its last occurrence of the listener first.
        auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
        if (found != listeners.rend()) listeners.erase(std::next(found).base());
        if (listeners.empty()) _delegates.erase(it);
    }

    // Calls the callbacks of exactly T, as they stood when the raise began. A missing event is refused.
    template <typename T>
    void Raise(const T* e) {
        if (!e) throw std::invalid_argument("e");
        auto it = _delegates.find(std::type_index(typeid(T)));
        if (it == _delegates.end()) return;
        const std::vector<EventDelegate<T>> snapshot = static_cast<Chain<T>&>(*it->second).listeners;
        for (const auto& listener : snapshot) listener(*e);
    }
    template <typename T>
    void Raise(const T& e) {
        Raise(&e);
    }

    bool HasEntry(std::type_index type) const { return _delegates.count(type) != 0; }

    static void Reflect(engine::TypeBuilder<EventMessenger>& t) {}

private:
    struct ChainBase {
        virtual ~ChainBase() = default;
    };
    template <typename T>
    struct Chain : ChainBase {
        std::vector<EventDelegate<T>> listeners;
    };

    std::unordered_map<std::type_index, std::unique_ptr<ChainBase>> _delegates;
};

}  // namespace Tovek::Events
