/*
 * Dispatches parameterless callbacks by event name through one scene component, which Instance
 * looks up and caches. Starting and triggering may search the scene, while stopping uses the
 * cached instance alone. Listeners are kept per name in the order added, and the same one may be
 * listed more than once.
 */
#include "tovek/Events/StringEventManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tovek::Events {

namespace {
// The instance in use; a Ref, so a destroyed component is found again rather than called.
engine::Ref<StringEventManager>& eventManager() {
    static engine::Ref<StringEventManager> instance;
    return instance;
}
}  // namespace

StringEventManager* StringEventManager::Instance() {
    if (StringEventManager* cached = eventManager().Get()) return cached;
    engine::World* world = engine::World::Current();
    StringEventManager* found = world ? world->FindObjectOfType<StringEventManager>() : nullptr;
    if (!found) {
        engine::Log::Error(
            "StringEventManager: one active StringEventManager component is needed in the scene.");
        return nullptr;
    }
    eventManager() = found;
    return found;
}

void StringEventManager::StartListening(std::string_view eventName, const Callback& listener) {
    StringEventManager* m = Instance();
    if (!m || !listener.Valid()) return;
    m->eventDictionary[std::string(eventName)].push_back(listener);
}

void StringEventManager::StopListening(std::string_view eventName, const Callback& listener) {
    // Called from teardown code: never go looking for an instance then.
    StringEventManager* m = eventManager().Get();
    if (!m) return;
    auto it = m->eventDictionary.find(std::string(eventName));
    if (it == m->eventDictionary.end()) return;
    // One call takes away one entry: with A, B, A listed, stopping A leaves A, B.
    RemoveLastOccurrence(it->second, listener);
}

void StringEventManager::TriggerEvent(std::string_view eventName) {
    StringEventManager* m = Instance();
    if (!m) return;
    auto it = m->eventDictionary.find(std::string(eventName));
    if (it == m->eventDictionary.end() || it->second.empty()) return;
    // Listeners may start or stop listening while they run, which could reallocate this vector or
    // rehash the map. After the copy neither `m` nor `it` is used again. A listener stopped during
    // the round is still called in it.
    const std::vector<Callback> snapshot = it->second;
    for (const Callback& listener : snapshot) listener();
}

}  // namespace Tovek::Events
