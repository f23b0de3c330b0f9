#pragma once
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "tovek/Events/Listener.h"

// An event registry keyed by type, with an ordered list of callbacks per type, bound to the scene in
// which its component was created: used from another scene it refuses with a std::logic_error, so that
// listeners of a scene that is gone are never called. Its state is shared by all its users (static).
class GenericEventManager : public engine::Component {
public:
    template <typename T>
    using EventCallback = Tovek::Events::Listener<const T&>;

    // Keeps one copy of a listener.
    template <typename T>
    static void AddEventListener(const EventCallback<T>& listener) {
        State& s = Checked();
        auto& slot = s.eventDictionary[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<List<T>>();
        auto& listeners = static_cast<List<T>&>(*slot).listeners;
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back(listener);
    }

    // The type's listeners, or null when it has no list.
    template <typename T>
    static const std::vector<EventCallback<T>>* GetListenersOfEvent() {
        State& s = Checked();
        auto it = s.eventDictionary.find(std::type_index(typeid(T)));
        return it == s.eventDictionary.end() ? nullptr : &static_cast<List<T>&>(*it->second).listeners;
    }

    // The list stays, possibly empty.
    template <typename T>
    static void RemoveEventListener(const EventCallback<T>& listener) {
        State& s = Checked();
        auto it = s.eventDictionary.find(std::type_index(typeid(T)));
        if (it == s.eventDictionary.end()) return;
        std::erase(static_cast<List<T>&>(*it->second).listeners, listener);
    }

    template <typename T>
    static void RemoveEvent() {
        Checked().eventDictionary.erase(std::type_index(typeid(T)));
    }

    static void RemoveAllEvents();

    // Calls the listeners in order; one that throws ends the call and its error reaches the caller.
    template <typename T>
    static void TriggerEvent(const T& data) {
        State& s = Checked();
        auto it = s.eventDictionary.find(std::type_index(typeid(T)));
        if (it == s.eventDictionary.end()) return;
        const std::vector<EventCallback<T>> snapshot = static_cast<List<T>&>(*it->second).listeners;
        for (const auto& listener : snapshot) listener(data);
    }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<GenericEventManager>& t) {}

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <typename T>
    struct List : ListBase {
        std::vector<EventCallback<T>> listeners;
    };
    struct State {
        std::unordered_map<std::type_index, std::unique_ptr<ListBase>> eventDictionary;
        std::string eventSceneName;
        bool sceneRecorded = false;
    };

    static State& Shared();
    // The shared state, after checking that it was set up in the active scene.
    static State& Checked();
};
