#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "tovek/Events/ListenerLists.h"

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
        auto& listeners = Checked().eventDictionary.Get<T>();
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back(listener);
    }

    // The type's listeners, or null when it has no list.
    template <typename T>
    static const std::vector<EventCallback<T>>* GetListenersOfEvent() {
        return Checked().eventDictionary.Find<T>();
    }

    // The list stays, possibly empty.
    template <typename T>
    static void RemoveEventListener(const EventCallback<T>& listener) {
        if (auto* listeners = Checked().eventDictionary.Find<T>()) std::erase(*listeners, listener);
    }

    template <typename T>
    static void RemoveEvent() {
        Checked().eventDictionary.Erase<T>();
    }

    static void RemoveAllEvents();

    // Calls the listeners in order; one that throws ends the call and its error reaches the caller.
    template <typename T>
    static void TriggerEvent(const T& data) {
        auto* listeners = Checked().eventDictionary.Find<T>();
        if (!listeners) return;
        const std::vector<EventCallback<T>> snapshot = *listeners;
        for (const auto& listener : snapshot) listener(data);
    }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<GenericEventManager>& t) {}

private:
    struct State {
        Tovek::Events::ListenerLists eventDictionary;
        std::string eventSceneName;
        bool sceneRecorded = false;
    };

    static State& Shared();
    // The shared state, after checking that it was set up in the active scene.
    static State& Checked();
};
