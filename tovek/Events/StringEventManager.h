#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "tovek/Events/Listener.h"

namespace Tovek::Events {

// An event registry keyed by name, with parameterless callbacks, served by the one such component of the
// scene. Nothing in the game uses it; it belongs to the framework.
class StringEventManager : public engine::Component {
public:
    using Callback = Listener<>;

    // The instance in use: the cached one, else the first in the scene; with none, an error is logged.
    static StringEventManager* Instance();

    static void StartListening(std::string_view eventName, const Callback& listener);
    // Leaves the name's entry in place, possibly empty.
    static void StopListening(std::string_view eventName, const Callback& listener);
    // Calls the name's listeners as they stood when the call began; an unknown or emptied name does
    // nothing.
    static void TriggerEvent(std::string_view eventName);

    bool HasEntry(std::string_view eventName) const {
        return eventDictionary.count(std::string(eventName)) != 0;
    }

    static void Reflect(engine::TypeBuilder<StringEventManager>& t) {}

private:
    std::unordered_map<std::string, std::vector<Callback>> eventDictionary;
};

}  // namespace Tovek::Events
